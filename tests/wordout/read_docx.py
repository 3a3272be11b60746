# Prints each paragraph of a .docx as python-docx reads it, one line per paragraph:
# alignment|size of the paragraph mark in half points|runs, each "size/BIU:text" (- for off, S after
# BIU for a superscript), "|keep" for a paragraph kept with the next; then the pictures, then the
# headers and the footer, fields shown as {PAGE}.
import sys
import docx
from docx.oxml.ns import qn

document = docx.Document(sys.argv[1])
for p in document.paragraphs:
    align = "none" if p.alignment is None else str(int(p.alignment))
    mark = p._p.xpath("./w:pPr/w:rPr/w:sz/@w:val")
    runs = []
    for r in p.runs:
        style = ("B" if r.bold else "-") + ("I" if r.italic else "-") + ("U" if r.underline else "-")
        if r.font.superscript:
            style += "S"
        size = "none" if r.font.size is None else ("%g" % r.font.size.pt)
        drawing = "[picture]" if r._r.xpath("./w:drawing") else ""
        runs.append(size + "/" + style + ":" + drawing + r.text.replace("\n", "<br>").replace("\t", "<tab>"))
    keep = "|keep" if p.paragraph_format.keep_with_next else ""
    print(align + "|" + (mark[0] if mark else "none") + "|" + ";".join(runs) + keep)
for shape in document.inline_shapes:
    print("picture %d x %d" % (shape.width, shape.height))


def furniture(part):
    lines = []
    for p in part.paragraphs:
        text = ""
        for child in p._p.iterchildren():
            if child.tag == qn("w:r"):
                text += "".join(t.text or "" for t in child.iter(qn("w:t")))
            elif child.tag == qn("w:fldSimple"):
                text += "{" + child.get(qn("w:instr")).strip() + "}"
        lines.append(text)
    return "/".join(lines)


for section in document.sections:
    if section.different_first_page_header_footer:
        print("first page header: " + furniture(section.first_page_header))
        print("first page footer: " + furniture(section.first_page_footer))
    if not section.header.is_linked_to_previous:
        print("header: " + furniture(section.header))
    if not section.footer.is_linked_to_previous:
        print("footer: " + furniture(section.footer))
