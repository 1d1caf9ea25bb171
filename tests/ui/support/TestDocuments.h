#pragma once

#include "DocumentWriter.h"
#include "Generator.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fstream>

namespace kelvoran::test {

// Twenty replaced segments zig-zagging from (0, 0) to (1, 0): the largest generator, far
// beyond the buffer from depth 5 on.
inline Generator TwentySegments() {
    Generator g;
    InitGenerator(g);
    g.GenNo = 20;
    for (int i = 0; i <= 20; ++i) {
        g.GenPoints[i] = PointE(i / 20.0L, (i % 2) * 0.1L);
    }
    NormalizeGenerator(g);
    return g;
}

// Writes g as a document into dir and returns its path.
inline QString WriteTestDocument(const QTemporaryDir& dir, const QString& name,
                                 const Generator& g) {
    const QString path = dir.filePath(name);
    std::ofstream(QFile::encodeName(path).toStdString(), std::ios::binary) << WriteDocument(g);
    return path;
}

} // namespace kelvoran::test
