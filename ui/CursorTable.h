#pragma once

#include <QCursor>
#include <QString>

#include <map>
#include <optional>

namespace kelvoran {

// The program's own cursor slots, filled at start-up from named cursor resources. A slot
// whose resource is missing stays empty, and a control given an empty slot shows the arrow.
class CursorTable {
public:
    static constexpr int crArrow = -2; // the standard arrow

    // Loads the cursor resource of this name with its hot spot into slot; a missing resource
    // empties the slot.
    void Load(int slot, const QString& name);

    // The cursor a control shows for slot: the loaded cursor, or the arrow.
    QCursor Cursor(int slot) const;

    bool IsLoaded(int slot) const { return slots_.count(slot) != 0; }

private:
    std::map<int, QCursor> slots_;
};

} // namespace kelvoran
