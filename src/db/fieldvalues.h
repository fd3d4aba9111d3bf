#pragma once

#include <QVariant>

// How the data-set layer compares the values it holds: empty sorts before every value,
// dates by their moment, texts as texts and everything else as a 64-bit integer.
namespace FieldValues {

int compare(const QVariant& a, const QVariant& b);
// Equal values; two empty values are equal, an empty one equals nothing else.
bool same(const QVariant& a, const QVariant& b);

} // namespace FieldValues
