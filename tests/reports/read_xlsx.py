#!/usr/bin/python3
"""Prints what a workbook sets beside its figures, one line per sheet in order:
<sheet name>|<column widths, ";" between>|<bold cells, ";" between>"""
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}
REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"

with zipfile.ZipFile(sys.argv[1]) as book:
    styles = ET.fromstring(book.read("xl/styles.xml"))
    fonts = styles.findall("m:fonts/m:font", NS)
    bold_fonts = {i for i, f in enumerate(fonts) if f.find("m:b", NS) is not None}
    xfs = styles.findall("m:cellXfs/m:xf", NS)
    bold_styles = {i for i, xf in enumerate(xfs) if int(xf.get("fontId", "0")) in bold_fonts}
    workbook = ET.fromstring(book.read("xl/workbook.xml"))
    rels = ET.fromstring(book.read("xl/_rels/workbook.xml.rels"))
    targets = {r.get("Id"): r.get("Target") for r in rels}
    for sheet in workbook.findall("m:sheets/m:sheet", NS):
        xml = ET.fromstring(book.read("xl/" + targets[sheet.get(REL)]))
        widths = [c.get("width") for c in xml.findall("m:cols/m:col", NS) if c.get("customWidth") == "1"]
        bold = [c.get("r") for c in xml.iter("{%s}c" % NS["m"]) if int(c.get("s", "0")) in bold_styles]
        print("%s|%s|%s" % (sheet.get("name"), ";".join(widths), ";".join(bold)))
