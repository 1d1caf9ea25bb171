#pragma once

#include "DocumentReader.h"
#include "DocumentScanner.h"
#include "Generator.h"

#include <string>

namespace kelvoran {

// What a document's data rows give, before its extension section is read and before the
// generator is normalized. The reader and the writer (which asks what its rows give back) share
// it, so that both see the same values.
struct DocumentRows {
    TPointE first; // line 3 as read
    TPointE last;
    // GenNo, the rules and the normalized points as read; GenPoints are the rows laid onto the
    // chord from first to last, which may overflow.
    Generator laid;
};

// Reads the header, line 3, the count and the rows, and leaves the scanner at the line after
// the last row. Gives None, BadHeader, BadCount or NonFinite (a value read is not finite).
LoadError ReadDocumentRows(DocumentScanner& in, DocumentRows& rows);

// One of the two number forms of NumberFormat.h.
using NumberForm = std::string (*)(long double);

// The form the writer gives the rows of g: rounded to 15 digits, unless those rows would not
// read back (see WriteDocument) and rows with the further digits dropped would.
NumberForm RowNumberForm(const Generator& g);

} // namespace kelvoran
