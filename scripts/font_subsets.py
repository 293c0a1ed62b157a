"""Writes the interface kit's compiled-in fonts into Assets/ from the published sources.

Run by scripts/make-fonts.sh with Debian's own Python and fontTools:

    font_subsets.py NOTO_REGULAR NOTO_BOLD JETBRAINS_REGULAR JETBRAINS_BOLD ASSETS_DIR

The two Noto Sans JP subsets keep Latin-1, the punctuation, arrows and shapes that Japanese
texts use, all kana, the CJK symbols, the 2965 level-1 kanji of JIS X 0208 and the fullwidth
forms. JetBrains Mono Regular is copied whole; its Bold is cut to Latin-1 and a little
punctuation, which is all the bold monospaced texts ever use. Prints every wanted code point
that a source lacks.
"""

import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def span(first, last):
    return list(range(first, last + 1))


def jis_level1_kanji():
    # Rows 16 to 47 of JIS X 0208 hold level 1; EUC-JP writes row r, cell c as 0xA0 + r, 0xA0 + c.
    kanji = []
    for row in range(16, 48):
        for cell in range(1, 95):
            try:
                text = bytes([0xA0 + row, 0xA0 + cell]).decode("euc_jp")
            except UnicodeDecodeError:
                continue
            kanji.append(ord(text))
    return kanji


def japanese_coverage():
    points = span(0x20, 0x7E) + span(0xA0, 0xFF)
    points += span(0x2010, 0x2016) + span(0x2018, 0x201A) + span(0x201C, 0x201E)
    points += span(0x2020, 0x2022) + span(0x2025, 0x2027) + [0x2030, 0x2032, 0x2033, 0x2035]
    points += span(0x2039, 0x203C) + [0x2042] + span(0x2047, 0x2049) + [0x2051]
    points += span(0x2190, 0x2193)
    points += span(0x25A0, 0x25AB) + span(0x25B1, 0x25B3) + [0x25B6, 0x25B7, 0x25BC, 0x25BD]
    points += [0x25C0, 0x25C1, 0x25C6, 0x25C7] + span(0x25C9, 0x25CC) + span(0x25CE, 0x25D3)
    points += span(0x25E2, 0x25E6) + [0x25EF]
    points += span(0x3000, 0x303F)
    points += span(0x3041, 0x3096) + span(0x3099, 0x309F)
    points += span(0x30A0, 0x30FF)
    points += jis_level1_kanji()
    points += span(0xFF01, 0xFF5E) + [0xFFE5]
    return sorted(set(points))


def mono_bold_coverage():
    points = span(0x20, 0x7E) + span(0xA0, 0xFF)
    points += [0x2010, 0x2013, 0x2014, 0x2016] + span(0x2018, 0x2022) + [0x2024, 0x2026, 0x2030]
    points += span(0x2032, 0x2034) + [0x2039, 0x203A] + span(0x203C, 0x203F) + span(0x2044, 0x2046)
    points += span(0x2190, 0x2193) + [0x2212]
    return sorted(set(points))


def report_missing(source, wanted):
    cmap = TTFont(source)["cmap"].getBestCmap()
    missing = [p for p in wanted if p not in cmap]
    if missing:
        listed = ", ".join("U+%04X" % p for p in missing)
        print("%s lacks %d of %d wanted code points: %s" % (source, len(missing), len(wanted), listed))
    return missing


def write_subset(source, unicodes):
    options = subset.Options()
    # The framework draws glyph by glyph without shaping, so layout tables would only add weight.
    options.layout_features = []
    options.drop_tables += ["GSUB", "GPOS", "GDEF", "BASE", "STAT", "vhea", "vmtx"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 13, 14]
    options.name_languages = [0x409]
    options.notdef_outline = True
    options.recalc_timestamp = False

    font = subset.load_font(source, options)
    # Variation sequences would pull in alternate glyphs that the framework never selects.
    font["cmap"].tables = [table for table in font["cmap"].tables if table.format != 14]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=unicodes)
    subsetter.subset(font)
    return font


def rename_as_regular(font, family, postscript):
    # A bold face loaded beside the regular one under its own family name, with a plain style, so
    # that no platform font matcher can mistake one for the other.
    name = font["name"]
    for record in list(name.names):
        if record.nameID in (16, 17):
            name.removeNames(nameID=record.nameID)
    for platform in ((3, 1, 0x409), (1, 0, 0)):
        if name.getName(1, *platform) is None:
            continue
        name.setName(family, 1, *platform)
        name.setName("Regular", 2, *platform)
        name.setName(family, 4, *platform)
        name.setName(postscript, 6, *platform)
    os2 = font["OS/2"]
    os2.fsSelection = (os2.fsSelection & ~0b0100001) | 0b1000000
    font["head"].macStyle &= ~1


def main():
    noto_regular, noto_bold, mono_regular, mono_bold, assets = sys.argv[1:6]

    japanese = japanese_coverage()
    mono = mono_bold_coverage()
    print("Noto Sans JP subsets: %d code points wanted" % len(japanese))
    print("JetBrains Mono Bold subset: %d code points wanted" % len(mono))

    for source in (noto_regular, noto_bold):
        report_missing(source, japanese)
    report_missing(mono_bold, mono)

    font = write_subset(noto_regular, japanese)
    font.save(assets + "/NotoSansJP-Subset.ttf")

    font = write_subset(noto_bold, japanese)
    rename_as_regular(font, "Noto Sans JP Bold", "NotoSansJPBold-Regular")
    font.save(assets + "/NotoSansJP-Bold-Subset.ttf")

    shutil.copyfile(mono_regular, assets + "/JetBrainsMono-Regular.ttf")

    font = write_subset(mono_bold, mono)
    font.save(assets + "/JetBrainsMono-Bold-Subset.ttf")

    for file_name in ("NotoSansJP-Subset.ttf", "NotoSansJP-Bold-Subset.ttf",
                      "JetBrainsMono-Regular.ttf", "JetBrainsMono-Bold-Subset.ttf"):
        written = TTFont(assets + "/" + file_name)
        family = written["name"].getDebugName(1)
        style = written["name"].getDebugName(2)
        print("%s: %s / %s, %d glyphs, %d code points"
              % (file_name, family, style, len(written.getGlyphOrder()), len(written.getBestCmap())))


if __name__ == "__main__":
    main()
