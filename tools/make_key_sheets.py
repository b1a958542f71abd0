#!/usr/bin/env python3
"""Writes the scanning window's key sheets and roll labels into Reports/.

Run once after changing a layout or a word list here; the program reads only the written files. The words are
the ones the scan parser and the live scan react to (src/scanning/scan_words.*); tests/reports/test_key_sheets.cpp
decodes every barcode of the written files and compares it with them.
"""
import json
import os

REPORTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Reports")

# Roll label sizes: suffix of the file, page size, and the places of caption, note and barcode inside the margins.
ROLLS = {
    "225": {"size": (2.25, 1.25), "caption": (0, 0, 2.13, 0.24), "note": (0, 0.23, 2.13, 0.15),
            "barcode": (0.04, 0.4, 2.05, 0.73), "font": 11},
    "freedom": {"size": (3, 1), "caption": (0, 0.05, 1.35, 0.3), "note": (0, 0.4, 1.35, 0.45),
                "barcode": (1.4, 0.02, 1.48, 0.86), "font": 11},
    "21": {"size": (2, 1), "caption": (0, 0, 1.88, 0.2), "note": (0, 0.19, 1.88, 0.14),
           "barcode": (0.04, 0.34, 1.8, 0.56), "font": 10},
}
MARGINS = {"left": 0.06, "top": 0.05, "right": 0.06, "bottom": 0.05}

# The words of each sheet: what the barcode carries, the caption printed above it.
FOOD_STATES = [
    ("STATELV^", "Live"), ("STATEPK^", "Pre-Killed"), ("STATEFT^", "Frozen/Thawed"),
    ("REFU^", "Refused"), ("SENT^", "Scented"), ("FORC^", "Force Fed"),
]
BREEDING = [
    ("PAIR^", "Pairing"), ("COUR^", "Courting"), ("COPU^", "Copulation"), ("FOLL^", "Follicles"),
    ("OVUL^", "Ovulation"), ("SEPA^", "Separate"), ("POVS^", "Post Ovulation Shed"),
    ("KLCH^", "Clutch (Eggs Laid)"), ("LTTR^", "Clutch (Live Birth)"),
]
MAINTENANCE = [
    ("WATR^", "Water Change"), ("SUBC^", "Substrate Change"), ("SPOT^", "Spot Clean"), ("SHED^", "Shed"),
    ("DEFE^", "Defecate"), ("URAT^", "Urate"), ("OPAQ^", "Opaque"), ("WGHT^", "Weight (grams follow)"),
]
DIGITS = [(str(d), str(d)) for d in range(10)]

# Single command keys: file, caption, what the barcode carries, the note printed under the caption.
CTRL_NOTE = "Scanner: send control characters as Ctrl+key"
# The Tab and Enter keys: a scanner types them as the keys themselves (a keyboard wedge sends them as keystrokes).
KEYS = [
    ("scan_key_input_bad_eggs.rpt", "Bad Egg Count", "\t", "Tab: from Final Number Hatchlings to the bad eggs"),
    ("scan_key_gentrack.rpt", "Generate Tracking Records", "\x14", "Ctrl+T. " + CTRL_NOTE),
    ("scan_key_finish_act.rpt", "Finish Activity", "\r", "Enter: presses the activity window's OK"),
    ("scan_key_emptytub.rpt", "Empty Tub", "EMPTY", "Rack building: leaves this tub empty"),
    ("scan_key_startrefu.rpt", "Start Batch Refusal", "REFU", "Then scan the animals that refused"),
    ("scan_key_saveclutch.rpt", "Save Clutch Info", "\x1f", "Ctrl+-. " + CTRL_NOTE),
    ("scan_key_wakeup.rpt", "Wake Up", "\x1e", "Ctrl+6. " + CTRL_NOTE),
    ("scan_key_printlabel.rpt", "Print Label", "PRINT", ""),
    ("scan_key_EXPORTlabel.rpt", "Print Export Label", "EXPORT", ""),
]


def box(rect):
    x, y, w, h = rect
    return {"x": x, "y": y, "width": w, "height": h}


def text(rect, value, size, bold=False, align="center"):
    item = {"type": "text", **box(rect), "align": align, "text": value, "font": {"size": size}}
    if bold:
        item["font"]["bold"] = True
    return item


def barcode(rect, value, show=True):
    item = {"type": "barcode", **box(rect), "text": value}
    if not show:
        item["showText"] = False
    return item


def inline(name, rows):
    return {"rows": {"name": name, "columns": ["Code", "Caption", "Note"], "values": [list(r) for r in rows]}}


def roll(title, size, data, caption, code, note=None, show=True):
    r = ROLLS[size]
    w, h = r["size"]
    items = [text(r["caption"], caption, r["font"], bold=True, align="left" if size == "freedom" else "center")]
    if note:
        items.append(text(r["note"], note, 6.5, align="left" if size == "freedom" else "center"))
    items.append(barcode(r["barcode"], code, show))
    return {
        "format": 1, "title": title, "units": "in",
        "page": {"size": {"width": w, "height": h}, "margins": MARGINS},
        "data": data,
        "bands": {"detail": {"height": round(h - 0.1, 2), "items": items}},
    }


def sheet8160(title, data, caption, code, line2=None):
    items = [text((0.1, 0.05, 2.425, 0.2), caption, 9, bold=True)]
    if line2:
        items.append(text((0.1, 0.24, 2.425, 0.15), line2, 6.5))
    items.append(barcode((0.1, 0.4, 2.425, 0.55), code))
    return {
        "format": 1, "title": title, "units": "in",
        "page": {"size": "Letter", "margins": {"left": 0.1875, "top": 0.5, "right": 0.1875, "bottom": 0.5},
                 "labels": {"across": 3, "down": 10, "width": 2.625, "height": 1, "gapAcross": 0.125}},
        "data": data,
        "bands": {"detail": {"height": 1, "items": items}},
    }


def key_sheet(title, data, caption, code, note="{Keys.Note}", footer=None):
    """A letter sheet of large keys, two across and six down, with the sheet's title along the bottom."""
    items = [text((0.15, 0.08, 3.45, 0.28), caption, 13, bold=True)]
    if note:
        items.append(text((0.15, 0.36, 3.45, 0.18), note, 7.5))
    items.append(barcode((0.25, 0.56, 3.25, 0.86), code))
    footer_items = [text((0, 0.55, 7.5, 0.3), "{Report.Title}   Page {Page.Number} of {Page.Count}", 9)]
    footer_items += footer or []
    return {
        "format": 1, "title": title, "units": "in",
        "page": {"size": "Letter", "margins": {"left": 0.5, "top": 0.5, "right": 0.5, "bottom": 0.5},
                 "labels": {"across": 2, "down": 6, "width": 3.75, "height": 1.5}},
        "data": data,
        "bands": {"detail": {"height": 1.5, "items": items},
                  "pageFooter": {"height": 0.95, "items": footer_items}},
    }


def write(name, report):
    with open(os.path.join(REPORTS, name), "w", encoding="utf-8") as f:
        json.dump(report, f, indent=1, ensure_ascii=True)
        f.write("\n")


def main():
    sizes = [("225", ""), ("freedom", "freedom"), ("21", "21")]
    inch = {"225": "2.25 x 1.25", "freedom": "3 x 1", "21": "2 x 1"}

    animals = {"table": "Master",
               "joins": [{"table": "Mastercodes", "from": "Master.Id", "to": "Mastercodes.Id", "kind": "left"}],
               "sort": [{"field": "Master.Id"}]}
    write("barcodelable8160.rpt", sheet8160("Animal Labels 8160", animals, "{Master.Id}",
                                            "{Mastercodes.Code}", "{Master.Species} {Master.Morph}"))

    morphs = {"table": "morph", "selection": "{morph.Code} <> \"\"",
              "sort": [{"field": "morph.CommonName"}, {"field": "morph.Morph"}]}
    for size, suffix in sizes:
        write("barcodemorphs%s.rpt" % suffix, roll("Morph Labels " + inch[size], size, morphs, "{morph.Morph}",
                                                    "@{morph.Code}^", "{morph.CommonName}"))

    feeders = {"table": "fooditems", "selection": "{fooditems.code} <> \"\"", "sort": [{"field": "fooditems.Itemname"}]}
    for size, suffix in sizes:
        write("scanfeedersroll%s.rpt" % suffix, roll("Feeder Codes " + inch[size], size, feeders,
                                                      "{fooditems.Itemname}", "FEED{fooditems.code}^"))
        write("scansheetstateroll%s.rpt" % suffix, roll("Food State Codes " + inch[size], size,
                                                         inline("Keys", [(c, n, "") for c, n in FOOD_STATES]),
                                                         "{Keys.Caption}", "{Keys.Code}"))
        write("scansheetbreedingroll%s.rpt" % suffix, roll("Breeding Codes " + inch[size], size,
                                                            inline("Keys", [(c, n, "") for c, n in BREEDING]),
                                                            "{Keys.Caption}", "{Keys.Code}"))
        write("scansheetmaintroll%s.rpt" % suffix, roll("Maintenance Codes " + inch[size], size,
                                                         inline("Keys", [(c, n, "") for c, n in MAINTENANCE]),
                                                         "{Keys.Caption}", "{Keys.Code}"))
        digits = {"225": "scan_key_0to9.rpt", "freedom": "scan_key_0to9_freedom.rpt", "21": "scan_key_0to9_21.rpt"}
        write(digits[size], roll("Number Codes " + inch[size], size, inline("Keys", [(c, n, "") for c, n in DIGITS]),
                                 "{Keys.Caption}", "{Keys.Code}", show=False))

    racks = {"table": "rack", "selection": "{rack.code} <> \"\"", "sort": [{"field": "rack.Rackid"}]}
    write("rackbarcodelabel8160.rpt", sheet8160("Rack Labels 8160", racks, "{rack.Rackid}", "RACK{rack.code}",
                                                "{rack.C} columns x {rack.R} rows"))
    for size, suffix in [("225", ""), ("freedom", "freedom"), ("21", "21")]:
        write("rackbarcodelabelsingleroll%s.rpt" % suffix, roll("Rack Labels " + inch[size], size, racks,
                                                                 "{rack.Rackid}", "RACK{rack.code}",
                                                                 "{rack.C} columns x {rack.R} rows"))

    # Feeder sheets: the food items' codes with the food states and feeding marks along the bottom.
    marks = []
    for i, (code, caption) in enumerate(FOOD_STATES):
        x = i * 1.25
        marks.append(text((x, 0, 1.2, 0.14), caption, 7, bold=True))
        marks.append(barcode((x, 0.14, 1.2, 0.4), code, show=False))
    write("scansheet.rpt", key_sheet("Feeder Scan Sheet", feeders, "{fooditems.Itemname}",
                                     "FEED{fooditems.code}^", note=None, footer=marks))
    layout2 = sheet8160("Feeder Scan Sheet", feeders, "{fooditems.Itemname}", "FEED{fooditems.code}^")
    layout2["page"]["labels"]["down"] = 9
    layout2["bands"]["pageFooter"] = {"height": 0.95, "items": marks}
    write("scansheet2.rpt", layout2)

    write("scansheetbreeding.rpt", key_sheet("Breeding Scan Sheet", inline("Keys", [
        (c, n, "Follow with the male's code" if c not in ("FOLL^", "KLCH^", "LTTR^") else "Follow with the count")
        for c, n in BREEDING]), "{Keys.Caption}", "{Keys.Code}"))
    write("scansheetmaint.rpt", key_sheet("Maintenance Scan Sheet", inline("Keys", [
        (c, n, "Scan after an animal or a rack label") for c, n in MAINTENANCE]), "{Keys.Caption}", "{Keys.Code}"))

    for name, caption, code, note in KEYS:
        control = len(code) == 1 and ord(code) < 32
        write(name, roll(caption + " Code", "225", inline("Keys", [(code, caption, note)]), "{Keys.Caption}",
                         "{Keys.Code}", "{Keys.Note}" if note else None, show=not control))


if __name__ == "__main__":
    main()
