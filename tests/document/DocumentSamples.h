#pragma once

#include "Generator.h"
#include "NumberFormat.h"

#include <string>

namespace kelvoran::samples {

// A written document without its extension section: the rows as the plain format has them.
inline std::string RowsOf(const std::string& document) {
    return document.substr(0, document.find("[Kelvoran extensions]"));
}

// The rows of g exactly as the plain format writes them (15 digits), composed here from the
// layout.
inline std::string PlainRows(const Generator& g) {
    const int n = g.GenNo;
    std::string text = "Kelvoran\r\nFirstPoint , LastPoint\r\n" + FormatNumber(g.GenPoints[0].x) +
                       ' ' + FormatNumber(g.GenPoints[0].y) + ' ' + FormatNumber(g.GenPoints[n].x) +
                       ' ' + FormatNumber(g.GenPoints[n].y) + "\r\nCount of Data\r\n" +
                       std::to_string(n) + "\r\nData\r\n";
    for (int i = 0; i <= n; ++i) {
        text += FormatNumber(g.UnitPoints[i].x) + ' ' + FormatNumber(g.UnitPoints[i].y) + ' ' +
                std::to_string(g.LineAttr[i + 1].side) + ' ' +
                std::to_string(g.LineAttr[i + 1].order) + "\r\n";
    }
    return text;
}

// The default generator as a document: 261 bytes.
inline const std::string DefaultDocument =
    "Kelvoran\r\n"
    "FirstPoint , LastPoint\r\n"
    " 0.00000000000000E+0000  0.00000000000000E+0000  1.00000000000000E+0000 "
    " 0.00000000000000E+0000\r\n"
    "Count of Data\r\n"
    "1\r\n"
    "Data\r\n"
    " 0.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n"
    " 1.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n";

// (2, 1), (3, 2), (4, 1) with the rules (+1, 0), (-1, +1) and the spare rule (+1, +1).
inline const std::string TwoSegmentDocument =
    "Kelvoran\r\n"
    "FirstPoint , LastPoint\r\n"
    " 2.00000000000000E+0000  1.00000000000000E+0000  4.00000000000000E+0000 "
    " 1.00000000000000E+0000\r\n"
    "Count of Data\r\n"
    "2\r\n"
    "Data\r\n"
    " 0.00000000000000E+0000  0.00000000000000E+0000 0 1\r\n"
    " 5.00000000000000E-0001  5.00000000000000E-0001 1 -1\r\n"
    " 1.00000000000000E+0000  0.00000000000000E+0000 1 1\r\n";

inline Generator TwoSegmentGenerator() {
    Generator g;
    InitGenerator(g);
    g.GenNo = 2;
    g.GenPoints[0] = PointE(2, 1);
    g.GenPoints[1] = PointE(3, 2);
    g.GenPoints[2] = PointE(4, 1);
    g.LineAttr[1] = MakeAttr(0, 1);
    g.LineAttr[2] = MakeAttr(1, -1);
    g.LineAttr[3] = MakeAttr(1, 1);
    NormalizeGenerator(g);
    return g;
}

// Replaces every occurrence of from by to.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

} // namespace kelvoran::samples
