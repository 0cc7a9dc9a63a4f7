// The system's text type: the cut rules of its fields and the 1-based Pascal helpers.
#include "platform/text/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextTest, AssignmentCutsToTheFieldsMaximum) {
    const std::string long_text(300, 'x');
    // The field's maximum, the number of characters offered and the number expected to stay. The
    // offered count may not exceed the 300 characters of long_text.
    struct Case {
        std::size_t field;
        std::size_t assigned;
        std::size_t kept;
    };
    const Case cases[] = {{255, 300, 255}, {255, 255, 255}, {79, 300, 79}, {79, 80, 79},
                          {79, 78, 78},    {12, 13, 12},    {3, 4, 3},     {3, 0, 0}};
    for (const Case& c : cases) {
        std::string_view source(long_text.data(), c.assigned);
        std::size_t size = 0;
        // The maximum is a template argument and cannot come from the table at run time. A new
        // field size in the table needs a case here too, or size stays 0.
        switch (c.field) {
            case 255: size = Text(source).size(); break;
            case 79: size = FixedText<79>(source).size(); break;
            case 12: size = FixedText<12>(source).size(); break;
            case 3: size = FixedText<3>(source).size(); break;
        }
        EXPECT_EQ(size, c.kept) << "field " << c.field << ", assigned " << c.assigned;
    }
}

TEST(TextTest, GrowingResultsAreCutAtTheEnd) {
    Text full(std::string(250, 'a'));
    // 250 and 10 characters make 260. The sum keeps 255, so five of the digits survive.
    Text joined = full + "0123456789";
    EXPECT_EQ(joined.size(), 255u);
    EXPECT_EQ(joined.View().substr(250), "01234");

    FixedText<5> small("abc");
    small += "defgh";
    EXPECT_EQ(small, "abcde");
    // A sum is a Text; putting it into a smaller field cuts again.
    FixedText<3> three = small + "zz";
    // The sum "abcdezz" exists whole as a Text before the three-character field cuts it.
    EXPECT_EQ(three, "abc");
    FixedText<79> wide = three;
    EXPECT_EQ(wide, "abc");
}

TEST(TextTest, EveryByteIsACharacter) {
    // The length is given because the literal holds a zero byte.
    const std::string bytes("a\0b\x80\xFE\xFF", 6);
    Text text(bytes);
    EXPECT_EQ(text.size(), 6u);
    EXPECT_EQ(text.Str(), bytes);
    // Byte counts from 0 while Pos below counts from 1. The value comes back unsigned, as 254 and
    // not as a negative number.
    EXPECT_EQ(text.Byte(4), 0xFE);
    EXPECT_EQ(Pos(std::string_view("\0b", 2), text), 2);
}

TEST(TextTest, AssigningAPartOfItselfKeepsTheCharacters) {
    Text text("abcdefgh");
    text = Copy(text, 3, 4);
    EXPECT_EQ(text, "cdef");
    // The view points into the text's own storage, so source and destination overlap by all but
    // one character. Copying must not overwrite characters it has yet to read.
    text.Assign(text.View().substr(1));
    EXPECT_EQ(text, "def");
}

TEST(TextTest, ResizeFillsWithBlanksAndCuts) {
    Text text("ab");
    text.Resize(4);
    EXPECT_EQ(text, "ab  ");
    text.Resize(1);
    EXPECT_EQ(text, "a");
    // Growing stops at the field's maximum as well: 400 gives 255.
    text.Resize(400);
    EXPECT_EQ(text.size(), 255u);
}

TEST(TextTest, CopyTakesWhatExists) {
    struct Case {
        const char* text;
        int index;
        int count;
        const char* expected;
    };
    // An index below 1 is taken as 1 and the count stays whole, so index -3 with count 2 gives
    // "He", not an empty text. An index past the end or a count below 1 gives nothing.
    const Case cases[] = {
        {"Hello", 1, 3, "Hel"}, {"Hello", 2, 100, "ello"}, {"Hello", 5, 1, "o"},
        {"Hello", 6, 1, ""},    {"Hello", 0, 2, "He"},     {"Hello", -3, 2, "He"},
        {"Hello", 2, 0, ""},    {"Hello", 2, -1, ""},      {"", 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Copy(Text(c.text), c.index, c.count), c.expected)
            << "Copy(\"" << c.text << "\", " << c.index << ", " << c.count << ")";
    }
}

TEST(TextTest, PosFindsTheFirstOccurrence) {
    struct Case {
        const char* sub;
        const char* text;
        int expected;
    };
    // An empty search text is never found and gives 0, where std::string's find would report a
    // match at the start.
    const Case cases[] = {
        {"l", "Hello", 3}, {"lo", "Hello", 4}, {"Hello", "Hello", 1}, {"Hello!", "Hello", 0},
        {"h", "Hello", 0},  // case counts
        {"", "Hello", 0},  {"a", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pos(std::string_view(c.sub), Text(c.text)), c.expected)
            << "Pos(\"" << c.sub << "\", \"" << c.text << "\")";
    }
    EXPECT_EQ(Pos('o', Text("Hello")), 5);
    EXPECT_EQ(Pos(Text("ll"), Text("Hello")), 3);
}

TEST(TextTest, DeleteRemovesWhatExists) {
    struct Case {
        const char* text;
        int index;
        int count;
        const char* expected;
    };
    // Unlike Copy, Delete does not move an index of 0 up to 1: it removes nothing. A count that
    // runs past the end takes just the tail.
    const Case cases[] = {
        {"Hello", 1, 1, "ello"}, {"Hello", 2, 3, "Ho"},   {"Hello", 4, 100, "Hel"},
        {"Hello", 6, 1, "Hello"}, {"Hello", 0, 2, "Hello"}, {"Hello", 2, 0, "Hello"},
        {"Hello", 2, -2, "Hello"},
    };
    for (const Case& c : cases) {
        Text text(c.text);
        Delete(text, c.index, c.count);
        EXPECT_EQ(text, c.expected) << "Delete(\"" << c.text << "\", " << c.index << ", " << c.count << ")";
    }
}

TEST(TextTest, InsertPutsBeforeTheIndexAndCutsAtTheEnd) {
    struct Case {
        const char* sub;
        const char* text;
        int index;
        const char* expected;
    };
    // Any index is usable: 0 inserts at the front, and 50 in a five-letter text appends.
    const Case cases[] = {
        {"XY", "Hello", 1, "XYHello"}, {"XY", "Hello", 3, "HeXYllo"}, {"XY", "Hello", 6, "HelloXY"},
        {"XY", "Hello", 50, "HelloXY"}, {"XY", "Hello", 0, "XYHello"}, {"", "Hello", 2, "Hello"},
    };
    for (const Case& c : cases) {
        Text text(c.text);
        Insert(std::string_view(c.sub), text, c.index);
        EXPECT_EQ(text, c.expected) << "Insert(\"" << c.sub << "\", \"" << c.text << "\", " << c.index << ")";
    }
    // The field's own maximum decides what of the tail survives.
    FixedText<6> small("abcdef");
    // "abXYcdef" would be eight characters; the field holds six, so "ef" falls off the end and the
    // inserted text stays whole.
    Insert(std::string_view("XY"), small, 3);
    EXPECT_EQ(small, "abXYcd");
    Text full(std::string(255, 'a'));
    // Inserting into a full text pushes out its last character, so the size stays at 255.
    Insert(std::string_view("B"), full, 1);
    EXPECT_EQ(full.size(), 255u);
    EXPECT_EQ(full[0], 'B');
    EXPECT_EQ(full[254], 'a');
}

}  // namespace
