"""Writes workbooks of the shapes other programs give them into the folder
argv[1], one file each, for the tests that export into other programs'
workbooks: made by openpyxl, by XlsxWriter and by hand (pretty-printed XML,
inline strings with blanks and phonetic readings, no window, a sheet name
with a line feed, a 1904 workbook, a title of the user's own)."""
import datetime
import os
import sys
import zipfile

import openpyxl
import xlsxwriter
from openpyxl.chart import BarChart, Reference
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule, ColorScaleRule
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.table import Table, TableStyleInfo

folder = sys.argv[1]


def openpyxl_features(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Costs"
    ws.append(["Item", "Hours", "Rate", "Cost"])
    for i in range(2, 12):
        ws.append(["R&D (phase %d), 50%% don't" % i, i * 3, 95.5, "=B%d*C%d" % (i, i)])
    ws["F1"] = "Total"
    ws["F2"] = "=SUM(D2:D11)"
    ws["A1"].font = Font(bold=True, color="FF0000", name="Arial", size=12)
    ws["B2"].fill = PatternFill("solid", fgColor="FFFF00")
    ws["C3"].number_format = "0.000%"
    ws["C4"].alignment = Alignment(horizontal="center", wrap_text=True)
    ws["D5"].border = Border(left=Side(style="thick"), bottom=Side(style="dashed"))
    ws.merge_cells("F4:G5")
    ws.conditional_formatting.add("B2:B11", CellIsRule(operator="greaterThan", formula=["10"], fill=PatternFill("solid", fgColor="00FF00")))
    ws.conditional_formatting.add("C2:C11", ColorScaleRule(start_type="min", start_color="FFFFFF", end_type="max", end_color="FF0000"))
    dv = DataValidation(type="whole", operator="between", formula1="0", formula2="100")
    ws.add_data_validation(dv)
    dv.add("B2:B11")
    ws["A3"].comment = Comment("Checked by Ann", "Ann")
    ws.freeze_panes = "B2"
    ws.sheet_properties.tabColor = "1072BA"
    ws.row_dimensions[7].hidden = True
    ws.column_dimensions["E"].hidden = True
    ws.row_dimensions[9].outlineLevel = 1
    chart = BarChart()
    chart.add_data(Reference(ws, min_col=2, min_row=1, max_row=11), titles_from_data=True)
    ws.add_chart(chart, "H2")
    tab = wb.create_sheet("Table")
    tab.append(["Name", "Effort"])
    for i in range(5):
        tab.append(["Component %d" % i, i * 10.25])
    table = Table(displayName="Efforts", ref="A1:B6")
    table.tableStyleInfo = TableStyleInfo(name="TableStyleMedium9", showRowStripes=True)
    tab.add_table(table)
    locked = wb.create_sheet("Locked")
    locked["A1"] = "Do not change"
    locked.protection.sheet = True
    locked.protection.password = "secret"
    hidden = wb.create_sheet("Hidden")
    hidden["A1"] = "hidden value"
    hidden.sheet_state = "hidden"
    very = wb.create_sheet("VeryHidden")
    very["A1"] = 42
    very.sheet_state = "veryHidden"
    wb.defined_names.append(DefinedName("Rates", attr_text="Costs!$C$2:$C$11"))
    ws.print_area = "A1:D11"
    wb.active = 1
    wb.save(path)


def openpyxl_1904(path):
    wb = openpyxl.Workbook()
    wb.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Dates"
    ws["A1"] = "Delivered"
    ws["A2"] = datetime.datetime(2016, 5, 23)
    ws["B2"] = 41051
    wb.properties.title = "Q3 budget of the flight software"
    wb.save(path)


def xlsxwriter_features(path):
    wb = xlsxwriter.Workbook(path)
    ws = wb.add_worksheet("Data")
    bold = wb.add_format({"bold": True, "font_color": "blue", "bg_color": "#DDEEFF"})
    money = wb.add_format({"num_format": "$#,##0.00"})
    ws.write_row(0, 0, ["Phase", "Effort", "Cost"], bold)
    for r in range(1, 30):
        ws.write_row(r, 0, ["Phase %d" % r, r * 1.5])
        ws.write_formula(r, 2, "=B%d*12000" % (r + 1), money)
    ws.merge_range("E1:F2", "Merged title", bold)
    ws.conditional_format("B2:B30", {"type": "data_bar"})
    ws.data_validation("B2:B30", {"validate": "decimal", "criteria": ">=", "value": 0})
    ws.write_comment("A2", "A note on the first phase")
    ws.add_table("H1:I5", {"columns": [{"header": "Key"}, {"header": "Value"}]})
    ws.freeze_panes(1, 0)
    ws.set_tab_color("red")
    ws.set_row(4, None, None, {"hidden": True})
    ws.set_row(6, None, None, {"level": 1})
    ws.write_url("A32", "https://example.com/estimates", string="Estimates")
    ws.protect("pw")
    chart = wb.add_chart({"type": "line"})
    chart.add_series({"values": "=Data!$B$2:$B$30"})
    ws.insert_chart("K2", chart)
    sheet = wb.add_chartsheet("Chart")
    pie = wb.add_chart({"type": "pie"})
    pie.add_series({"values": "=Data!$B$2:$B$6"})
    sheet.set_chart(pie)
    notes = wb.add_worksheet("Notes")
    notes.write("A1", "second sheet")
    notes.write_comment("B2", "Another note")
    notes.hide()
    wb.define_name("Efforts", "=Data!$B$2:$B$30")
    wb.define_name("Notes!Local", "=Notes!$A$1")
    notes.activate()
    wb.close()


def hand_made(path, workbook_extra, sheets, views=True, title=None, styles=None):
    """A workbook of the given sheets (name, xml), pretty-printed, with no
    bookViews when `views` is false, with the styles part given."""
    main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    types = ['<?xml version="1.0" encoding="UTF-8"?>\n<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">',
             '  <Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>',
             '  <Default Extension="xml" ContentType="application/xml"/>',
             '  <Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>']
    rels = ['<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">']
    book = ['<?xml version="1.0" encoding="UTF-8"?>\n<workbook xmlns="%s" xmlns:r="%s">' % (main, rel)]
    if views:
        book.append('  <bookViews>\n    <workbookView/>\n  </bookViews>')
    book.append("  <sheets>")
    parts = {}
    for i, (name, xml) in enumerate(sheets, 1):
        book.append('    <sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i, i))
        rels.append('  <Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>' % (i, rel, i))
        types.append('  <Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i)
        parts["xl/worksheets/sheet%d.xml" % i] = xml
    if styles is not None:
        rels.append('  <Relationship Id="rId%d" Type="%s/styles" Target="styles.xml"/>' % (len(sheets) + 1, rel))
        types.append('  <Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>')
        parts["xl/styles.xml"] = styles
    book.append("  </sheets>" + workbook_extra + "\n</workbook>\n")
    rels.append("</Relationships>\n")
    root = ['<?xml version="1.0" encoding="UTF-8"?>\n<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">',
            '  <Relationship Id="rId1" Type="%s/officeDocument" Target="xl/workbook.xml"/>' % rel]
    if title is not None:
        root.append('  <Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>')
        types.append('  <Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>')
        parts["docProps/core.xml"] = ('<?xml version="1.0" encoding="UTF-8"?>\n<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
                                      'xmlns:dc="http://purl.org/dc/elements/1.1/">\n  <dc:title>%s</dc:title>\n</cp:coreProperties>\n' % title)
    root.append("</Relationships>\n")
    types.append("</Types>\n")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", "\n".join(types))
        z.writestr("_rels/.rels", "\n".join(root))
        z.writestr("xl/workbook.xml", "\n".join(book))
        z.writestr("xl/_rels/workbook.xml.rels", "\n".join(rels))
        for name, xml in parts.items():
            z.writestr(name, xml)


SHEET = '<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">\n  <sheetData>\n%s\n  </sheetData>\n</worksheet>\n'

openpyxl_features(os.path.join(folder, "openpyxl-features.xlsx"))
openpyxl_1904(os.path.join(folder, "openpyxl-1904-titled.xlsx"))
xlsxwriter_features(os.path.join(folder, "xlsxwriter-features.xlsx"))
hand_made(os.path.join(folder, "hand-inline-strings.xlsx"), "", [
    ("Texts", SHEET % ('    <row r="1">\n      <c r="A1" t="inlineStr">\n        <is>\n          <t xml:space="preserve">  Some data  </t>\n        </is>\n      </c>\n'
                       '      <c r="B1" t="inlineStr"><is><r><t>Tok</t></r><r><rPr><b/></rPr><t>yo</t></r><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is></c>\n'
                       '      <c r="C1" t="inlineStr"><is><t>東京</t><rPh sb="0" eb="2"><t>トウキョウ</t></rPh></is></c>\n    </row>')),
], views=False)
hand_made(os.path.join(folder, "hand-line-feed-name.xlsx"),
          '\n  <definedNames>\n    <definedName name="_xlnm.Print_Area" localSheetId="0">\'Mi&#10;ne\'!$A$1:$B$2</definedName>\n  </definedNames>',
          [("Mi&#10;ne", SHEET % '    <row r="1"><c r="A1"><v>1</v></c><c r="B1" t="inlineStr"><is><t>tab&#9;in</t></is></c></row>'),
           ("Second", SHEET % '    <row r="2"><c r="B2"><v>2.5</v></c></row>')])
hand_made(os.path.join(folder, "hand-titled-no-views.xlsx"), "",
          [("Plain", SHEET % '    <row r="1"><c r="A1"><v>3</v></c></row>')], views=False, title="Our budget &amp; plan")
# Styles as ClosedXML writes them (number format id 0 defined, as ""), with
# a first fill of solid yellow and a first border dotted, as other writers
# give them.
hand_made(os.path.join(folder, "hand-id-zero-yellow-dotted.xlsx"), "",
          [("Styled", SHEET % '    <row r="1"><c r="A1" s="1"><v>3</v></c><c r="B1" s="2"><v>4.5</v></c><c r="C1"><v>5</v></c></row>')],
          styles='<?xml version="1.0" encoding="UTF-8"?>\n<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">\n'
                 '  <numFmts count="2"><numFmt numFmtId="0" formatCode=""/><numFmt numFmtId="164" formatCode="0.000"/></numFmts>\n'
                 '  <fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/></font>'
                 '<font><b/><sz val="11"/><name val="Calibri"/></font></fonts>\n'
                 '  <fills count="2"><fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>'
                 '<fill><patternFill patternType="gray125"/></fill></fills>\n'
                 '  <borders count="1"><border><left style="dotted"/><right style="dotted"/><top style="dotted"/><bottom style="dotted"/><diagonal/></border></borders>\n'
                 '  <cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>\n'
                 '  <cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
                 '<xf numFmtId="164" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
                 '<xf numFmtId="2" fontId="0" fillId="1" borderId="0" xfId="0"/></cellXfs>\n'
                 '  <cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>\n'
                 '</styleSheet>\n')
