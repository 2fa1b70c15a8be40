/*
 * Hands out table items through one shared cursor, converting between int and double as asked.
 * DataPointer must be set first, and reads must stop at the table's end.
 */
#include "platform/data.h"

#include "platform/mathutil.h"

const DataItem* DataPointer = nullptr;

namespace {
const DataItem& Take() { return *DataPointer++; }
}  // namespace

int ReadDataInt() {
    const DataItem& item = Take();
    return item.kind == DataItem::Double ? TruncateToInt(item.d) : item.i;
}

double ReadDataDouble() {
    const DataItem& item = Take();
    return item.kind == DataItem::Int ? item.i : item.d;
}

std::string ReadDataString() {
    const DataItem& item = Take();
    return item.kind == DataItem::String && item.s ? item.s : "";
}
