/*
 * Maps each LoadError to a short English phrase with one switch. A value that matches none of the
 * cases, such as one cast from an out-of-range integer, drops out of the switch to a generic
 * phrase.
 */
#include "LoadErrorText.h"

namespace kelvoran {

std::string DescribeLoadError(LoadError error) {
    switch (error) {
    case LoadError::None:
        return "no error";
    case LoadError::Unreadable:
        return "the file cannot be read";
    case LoadError::BadHeader:
        return "the first line is not \"Kelvoran\"";
    case LoadError::BadCount:
        return "the segment count is outside 1..20";
    case LoadError::NonFinite:
        return "a coordinate is not a finite number";
    case LoadError::ZeroChord:
        return "the first and last points coincide";
    case LoadError::ChordTooLong:
        return "the first and last points are too far apart to compute with";
    case LoadError::ChordTooShort:
        return "the first and last points are too close together to compute with";
    case LoadError::PointTooFar:
        return "a point lies too far from the chord, for the chord's length, to compute with";
    case LoadError::TooLarge:
        return "the file is larger than 1 MiB, far larger than any document";
    case LoadError::BadExtension:
        return "a setting of the extension section has a bad value";
    }
    // Reached only when error matches no case, because every case returns. This also keeps the
    // function from ending without a value.
    return "unknown error";
}

} // namespace kelvoran
