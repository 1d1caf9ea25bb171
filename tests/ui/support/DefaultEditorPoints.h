#pragma once

#include <QPoint>

namespace kelvoran::test {

// Where the default generator, the unit segment, lies in the editor of the test window (an
// image area of 630 x 624): its first point, its last point and its middle.
constexpr QPoint First(158, 416);
constexpr QPoint Last(472, 416);
constexpr QPoint Middle(315, 416);

} // namespace kelvoran::test
