#include "db/record.h"
#include "db/tabledef.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

TableDef wideDefinition(int fields)
{
    TableDef def;
    def.name = QStringLiteral("Wide");
    for (int i = 0; i < fields; ++i)
        def.fields.append(FieldDef{QStringLiteral("F%1").arg(i), FieldType::Integer});
    return def;
}

// A record keeps only the fields that hold something. Whatever the order of the writes,
// each field reads back as the plain array of values it stands for would.
TEST(RecordTest, ReadsBackEveryWriteInAnyOrder)
{
    const TableDef def = wideDefinition(Record::MaxFields);
    Record record(&def);
    std::vector<QVariant> expected(Record::MaxFields);
    QRandomGenerator random(7);
    for (int step = 0; step < 2000; ++step) {
        const int field = int(random.bounded(Record::MaxFields));
        QVariant value;
        switch (random.bounded(4)) {
        case 0: // emptied
            break;
        case 1:
            value = int(random.bounded(1000));
            break;
        case 2:
            value = QStringLiteral("t%1").arg(step);
            break;
        case 3: // a typed empty value is kept as it is
            value = QVariant(QMetaType::fromType<QString>());
            break;
        }
        record.setValue(field, value);
        expected[field] = value;
        if (step % 97 == 0) {
            for (int f = 0; f < Record::MaxFields; ++f) {
                ASSERT_EQ(record.value(f), expected[f]) << "field " << f << " after step " << step;
                ASSERT_EQ(record.value(f).isValid(), expected[f].isValid());
            }
        }
    }
    EXPECT_EQ(record.size(), Record::MaxFields);
}

// A value may be copied from another field of the same record, or from the field itself.
TEST(RecordTest, TakesAValueFromItself)
{
    const TableDef def = wideDefinition(8);
    Record record(&def);
    record.setValue(5, QStringLiteral("five"));
    record.setValue(1, record.value(5)); // inserted before the value it copies
    record.setValue(0, record.value(1));
    record.setValue(5, record.value(5));
    EXPECT_EQ(record.asString(0), QStringLiteral("five"));
    EXPECT_EQ(record.asString(1), QStringLiteral("five"));
    EXPECT_EQ(record.asString(5), QStringLiteral("five"));
    EXPECT_TRUE(record.isNull(2));
}

} // namespace
