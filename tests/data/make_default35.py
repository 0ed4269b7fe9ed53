#!/usr/bin/env python3
"""Writes default35.trf: the tariff file a first run writes with the 35
built-in connection types, with '.' as the decimal separator.

It is built here from the preset table itself, independently of the C++
writer, so that the tests can compare the writer's output byte for byte.
Run once from this directory; the output is kept in the repository.
"""

PRESETS = [
    ("Gradska veza", "0.1403", "0.2806"),
    ("Gradska (vikend)", "0.1403", "0.1403"),
    ("Međugradska veza", "0.1403", "0.2806"),
    ("Međugradska (vikend)", "0.1403", "0.1403"),
    ("HiNet", "0.0915", "0.183"),
    ("HiNet (gost)", "0.366", "0.732"),
    ("HiNet PLUS", "0.061", "0.122"),
    ("HiNet PLUS (vikend)", "0.061", "0.061"),
    ("HiNet ISDN", "0.0915", "0.183"),
    ("Iskon Optimal", "0.0915", "0.183"),
    ("Iskon Gold", "0.0305", "0.061"),
    ("HiNet (vikend)", "0.0915", "0.0915"),
    ("Iskon Optimal (vikend)", "0.0915", "0.0915"),
    ("Iskon Gold (vikend)", "0.0305", "0.0305"),
    ("GlobalNet", "0.0305", "0.061"),
    ("GlobalNet (vikend)", "0.0305", "0.0305"),
    ("Net4U", "0.0305", "0.061"),
    ("Net4U (vikend)", "0.0305", "0.0305"),
    ("Iskon Gost", "0.122", "0.244"),
    ("HiNet super+", "0.0305", "0.061"),
    ("HiNet super+ (vik)", "0.0305", "0.0305"),
    ("Carnet", "0.0305", "0.061"),
    ("Carnet (vikend)", "0.0305", "0.0305"),
    ("VIP Go", "0.0915", "0.183"),
    ("VIP Go (vikend)", "0.0915", "0.0915"),
    ("VIP Mini", "0.0915", "0.183"),
    ("VIP Mini (vikend)", "0.0915", "0.0915"),
    ("VIP Midi", "0.0305", "0.061"),
    ("VIP Midi (vikend)", "0.0305", "0.0305"),
    ("Europro Surf", "0.0305", "0.061"),
    ("Europro Surf (vikend)", "0.0305", "0.0305"),
    ("Europro Start", "0.0915", "0.183"),
    ("Europro Start (vikend)", "0.0915", "0.0915"),
    ("Europro Gost", "0.122", "0.244"),
    ("Europro Gost (vikend)", "0.122", "0.122"),
]

BANNER = "#" * 58


def lines():
    yield BANNER
    yield "#  Zelvan Soft - Dialwise 3.6 - tariff definition   #"
    yield BANNER
    yield ""
    yield "[Defaults]"
    yield "ImpulseCost=0.2684"
    yield "Version=3.5.0.0"
    yield ""
    yield "[Connections]"
    yield "NumCon=%d" % len(PRESETS)
    for number, (name, night, day) in enumerate(PRESETS, start=1):
        yield ""
        yield "[%d]" % number
        yield name
        for hour in range(24):
            yield "60"
            yield day if 7 <= hour <= 18 else night
    yield ""
    yield "[Associations]"
    yield "NumAssociations=0"
    yield ""


def main():
    text = "".join(line + "\r\n" for line in lines())
    with open("default35.trf", "wb") as out:
        out.write(text.encode("cp1250"))


if __name__ == "__main__":
    main()
