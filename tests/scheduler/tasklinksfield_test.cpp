/*
 * Pins the byte layout TaskLinksField uses to store an event's links and checks that decoding
 * inverts it. No links map to an empty value both ways, and any malformed value decodes as no
 * links rather than a partial list.
 */
#include "scheduler/tasklinksfield.h"

#include <gtest/gtest.h>

TEST(TaskLinksFieldTest, EncodesTheDocumentedLayout)
{
    const QList<TaskLink> links{{TaskLink::Kind::StartToFinish, 0x0102030405060708, -1},
                                {TaskLink::Kind::FinishToStart, 7, 2}};
    const QByteArray value = TaskLinksField::encode(links);
    // One version byte and a four-byte link count come first. Each link then has a kind byte, an
    // eight-byte id and a four-byte number, all little-endian, as the reversed 0x0102030405060708
    // and -1 written as ffffffff show.
    const QByteArray expected = QByteArray::fromHex("01"
                                                    "02000000"
                                                    "03"
                                                    "0807060504030201"
                                                    "ffffffff"
                                                    "00"
                                                    "0700000000000000"
                                                    "02000000");
    EXPECT_EQ(value.toHex(), expected.toHex());
    EXPECT_EQ(TaskLinksField::decode(value), links);
}

TEST(TaskLinksFieldTest, NoLinksIsTheEmptyValue)
{
    EXPECT_TRUE(TaskLinksField::encode({}).isEmpty());
    EXPECT_TRUE(TaskLinksField::decode({}).isEmpty());
}

TEST(TaskLinksFieldTest, MalformedValuesDecodeAsNoLinks)
{
    const QByteArray good = TaskLinksField::encode({{TaskLink::Kind::StartToStart, 5, -1}});
    QByteArray badKind = good;
    // Index 5 is the first record's kind byte, after the version byte and the four count bytes.
    badKind[5] = 4;
    QByteArray badVersion = good;
    badVersion[0] = 2;
    QByteArray hugeCount = good;
    // Bytes 1 to 4 hold the count; the largest count must be refused rather than read past the
    // data.
    hugeCount.replace(1, 4, QByteArray::fromHex("ffffffff"));
    const struct
    {
        const char* name;
        QByteArray value;
    } rows[] = {
        {"header only, count 1", good.left(5)},
        {"record cut short", good.chopped(1)},
        {"trailing byte", good + '\0'},
        {"kind out of range", badKind},
        {"unknown version", badVersion},
        {"count far beyond the data", hugeCount},
        {"text from elsewhere", QByteArray("links: 1,2,3")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(TaskLinksField::decode(row.value).isEmpty());
    }
}
