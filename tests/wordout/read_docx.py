# Prints each paragraph of a .docx as python-docx reads it, one line per paragraph:
# alignment|size of the paragraph mark in half points|runs, each "size/BIU:text" (- for off), then the pictures.
import sys
import docx

document = docx.Document(sys.argv[1])
for p in document.paragraphs:
    align = "none" if p.alignment is None else str(int(p.alignment))
    mark = p._p.xpath("./w:pPr/w:rPr/w:sz/@w:val")
    runs = []
    for r in p.runs:
        style = ("B" if r.bold else "-") + ("I" if r.italic else "-") + ("U" if r.underline else "-")
        size = "none" if r.font.size is None else ("%g" % r.font.size.pt)
        drawing = "[picture]" if r._r.xpath("./w:drawing") else ""
        runs.append(size + "/" + style + ":" + drawing + r.text.replace("\n", "<br>").replace("\t", "<tab>"))
    print(align + "|" + (mark[0] if mark else "none") + "|" + ";".join(runs))
for shape in document.inline_shapes:
    print("picture %d x %d" % (shape.width, shape.height))
