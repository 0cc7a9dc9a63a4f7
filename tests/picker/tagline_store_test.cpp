// The tagline store over the expanded-memory page store, in the test process.
#include <gtest/gtest.h>

#include <cstdlib>

#include "picker/tagline_store.h"
#include "platform/pc/ems.h"

namespace {

// Checks the tagline store slot by slot and, below it, the page store that hands out its memory in
// pages of 16 KB. A slot takes 256 bytes, so a capacity turns into a page count that the tests
// compare with the drop in free pages. Those free pages and the variable QUILO_EMS are shared by
// the whole process: the fixture unsets the variable around each test, and the page store tests
// that set it unset it at their end. Each test has to give back its pages, or later counts would
// be off.
class TaglineStoreTest : public testing::Test {
protected:
    void SetUp() override { unsetenv("QUILO_EMS"); }
    void TearDown() override {
        ReleaseTaglineStore(store);
        unsetenv("QUILO_EMS");
    }

    void Create(std::int32_t capacity) { CreateTaglineStore(store, capacity, 0x4F, CursorRecord{}); }

    // Tells two outcomes apart: "unchanged" means the read refused the index and left the text
    // alone, an empty text means the slot exists but holds nothing.
    Text Slot(std::int32_t index) {
        Text text("unchanged");
        ReadTagline(store, index, text);
        return text;
    }

    TaglineStore store;
};

TEST_F(TaglineStoreTest, UnwrittenSlotsReadEmptyAndTheStoreStaysUsable) {
    Create(10);
    EXPECT_EQ(Slot(7), "");
    WriteTagline(store, 3, "third");
    EXPECT_EQ(Slot(3), "third");
    EXPECT_EQ(Slot(4), "");
}

TEST_F(TaglineStoreTest, SlotsHoldWholeTextsUpToTheLastSlot) {
    Create(2000);
    Text longest;
    longest.Resize(255);
    // The running alphabet makes a text that is cut or shifted compare unequal, which one repeated
    // letter would not show for a shift.
    for (std::size_t i = 0; i < 255; ++i) longest[i] = static_cast<char>('A' + i % 26);
    WriteTagline(store, 2000, longest);
    WriteTagline(store, 1, "first");
    EXPECT_EQ(Slot(2000), longest);
    EXPECT_EQ(Slot(1), "first");
    // A shorter text overwrites the whole slot.
    WriteTagline(store, 2000, "x");
    EXPECT_EQ(Slot(2000), "x");
}

// Small stores and those of whole huge pages alike: a slot reads empty until it is written,
// also in a store made anew where the one before had written it.
TEST_F(TaglineStoreTest, EverySlotReadsEmptyUntilWrittenWhateverTheStoresSize) {
    // 8192 slots of 256 bytes fill exactly 2 MB, 8193 go one slot past that, and 32767 is the
    // largest capacity a store takes.
    for (std::int32_t capacity : {10, 2000, 8192, 8193, 32767}) {
        Create(capacity);
        EXPECT_EQ(Slot(capacity), "") << capacity;
        EXPECT_EQ(Slot(capacity / 2 + 1), "") << capacity;
        WriteTagline(store, capacity, "last");
        WriteTagline(store, 1, "first");
        EXPECT_EQ(Slot(capacity), "last") << capacity;
        // The store before had text in its first and last slot, so memory that is used again
        // without being emptied would show here.
        Create(capacity);
        EXPECT_EQ(Slot(capacity), "") << capacity;
        EXPECT_EQ(Slot(1), "") << capacity;
    }
}

TEST_F(TaglineStoreTest, SlotsOutsideTheCapacityAreNeitherReadNorWritten) {
    Create(3);
    WriteTagline(store, 4, "beyond");
    WriteTagline(store, 0, "before");
    EXPECT_EQ(Slot(4), "unchanged");
    EXPECT_EQ(Slot(0), "unchanged");
    // The last valid slot is still empty, so the write to slot 4 was dropped and not moved to the
    // nearest slot.
    EXPECT_EQ(Slot(3), "");
}

TEST_F(TaglineStoreTest, WithoutAStoreReadsLeaveTheTextAndWritesDoNothing) {
    // No store has been created in this test, so this also releases one that never existed.
    ReleaseTaglineStore(store);
    WriteTagline(store, 1, "lost");
    EXPECT_EQ(Slot(1), "unchanged");
    EXPECT_FALSE(store.exists);
}

TEST_F(TaglineStoreTest, TwoThousandSlotsTakeThirtyTwoPages) {
    std::int64_t free_before = EmsFreePages();
    Create(2000);
    // 512,000 / 16,384 is 31.25, and a part of a page takes a whole one.
    EXPECT_EQ(free_before - EmsFreePages(), 32);  // 512,000 bytes in pages of 16 KB
    ReleaseTaglineStore(store);
    EXPECT_EQ(EmsFreePages(), free_before);
}

// A store the run lets go without a release, as a record that goes out of scope, must not
// keep its pages from the stores made after it.
TEST_F(TaglineStoreTest, AStoreThatGoesOutOfScopeGivesItsPagesBack) {
    std::int64_t free_before = EmsFreePages();
    // Five rounds of 512 pages make 2560, more than the 2048 the manager has by default, so they
    // fit only if each round returns its pages.
    for (int round = 0; round < 5; ++round) {
        ASSERT_GE(EmsFreePages(), 512) << round;
        TaglineStore passing;
        CreateTaglineStore(passing, 32767, 0x4F, CursorRecord{});
        EXPECT_EQ(free_before - EmsFreePages(), 512) << round;  // 8 MB in pages of 16 KB
    }
    EXPECT_EQ(EmsFreePages(), free_before);
}

TEST_F(TaglineStoreTest, ASecondCreationReplacesTheFirstStoreWithEmptySlots) {
    std::int64_t free_before = EmsFreePages();
    Create(2000);
    WriteTagline(store, 5, "old");
    Create(100);
    EXPECT_EQ(Slot(5), "");
    EXPECT_EQ(store.capacity, 100);
    // 25,600 / 16,384 is about 1.6, so two pages. If the first store had kept its 32, the
    // difference would be 34.
    EXPECT_EQ(free_before - EmsFreePages(), 2);  // 25,600 bytes
}

TEST_F(TaglineStoreTest, CapacityAboveWhatTheCounterCountsIsCut) {
    Create(40000);
    // 32767 is the largest value of a signed 16-bit number; the cut store is still usable up to
    // its last slot.
    EXPECT_EQ(store.capacity, 32767);
    WriteTagline(store, 32767, "last");
    EXPECT_EQ(Slot(32767), "last");
    EXPECT_EQ(TaglineCapacity(2000), 2000);
}

TEST(EmsPageStore, ManagerSizeComesFromTheEnvironment) {
    struct Case {
        const char* value;  // nullptr: unset
        bool installed;
        std::int64_t pages;
    };
    // The value counts kilobytes: 64 / 16 gives 4 pages. 15 is less than one page, so the manager
    // is there but has none to give, while 0 means no manager at all. Text that is no number gives
    // the default of 2048 pages.
    const Case cases[] = {
        {nullptr, true, 2048}, {"32768", true, 2048}, {"0", false, 0},
        {"64", true, 4},       {"15", true, 0},       {"abc", true, 2048},
    };
    for (const Case& c : cases) {
        if (c.value) setenv("QUILO_EMS", c.value, 1);
        else unsetenv("QUILO_EMS");
        EXPECT_EQ(EmsInstalled(), c.installed) << (c.value ? c.value : "unset");
        EXPECT_EQ(EmsTotalPages(), c.pages) << (c.value ? c.value : "unset");
    }
    unsetenv("QUILO_EMS");
}

TEST(EmsPageStore, CreationFailsWhenMorePagesAreAskedThanAreLeft) {
    setenv("QUILO_EMS", "64", 1);  // four pages
    EmsStream first, second;
    EXPECT_EQ(EmsCreate(first, 3 * kEmsPageSize), kEmsOk);
    // The first stream holds three of the four pages. One byte more than a page needs two, and
    // only one is left.
    EXPECT_EQ(EmsCreate(second, kEmsPageSize + 1), kEmsNotEnoughPages);
    EmsDispose(second);
    // Exactly one page still fits, so the failed creation before it took nothing.
    EXPECT_EQ(EmsCreate(second, kEmsPageSize), kEmsOk);
    EmsDispose(first);
    EmsDispose(second);
    EXPECT_EQ(EmsFreePages(), 4);

    setenv("QUILO_EMS", "0", 1);
    EXPECT_EQ(EmsCreate(first, 256), kEmsNoManager);
    EmsDispose(first);
    unsetenv("QUILO_EMS");
}

TEST(EmsPageStore, AStreamCreatedAnewGivesItsFormerPagesBack) {
    setenv("QUILO_EMS", "64", 1);  // four pages
    EmsStream stream;
    ASSERT_EQ(EmsCreate(stream, 3 * kEmsPageSize), kEmsOk);
    // Only one page is free at this point, so three can be had only if the stream first returns
    // the three it holds.
    EXPECT_EQ(EmsCreate(stream, 3 * kEmsPageSize), kEmsOk);
    EXPECT_EQ(EmsFreePages(), 1);
    EmsDispose(stream);
    EXPECT_EQ(EmsFreePages(), 4);
    unsetenv("QUILO_EMS");
}

TEST(EmsPageStore, TransfersPastTheEndMoveNothing) {
    EmsStream stream;
    ASSERT_EQ(EmsCreate(stream, 512), kEmsOk);
    unsigned char bytes[256];
    for (int i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
    EXPECT_EQ(EmsSeek(stream, 256), kEmsOk);
    EXPECT_EQ(EmsWrite(stream, bytes, 256), kEmsOk);
    // The write before ended at 512, the end of the stream, so even one byte more is out of range.
    EXPECT_EQ(EmsWrite(stream, bytes, 1), kEmsOutOfRange);
    EXPECT_EQ(EmsSeek(stream, 513), kEmsOutOfRange);
    unsigned char back[256] = {};
    // Reads and writes share one position, which has to go back to where the block was written.
    EXPECT_EQ(EmsSeek(stream, 256), kEmsOk);
    EXPECT_EQ(EmsRead(stream, back, 256), kEmsOk);
    EXPECT_EQ(back[255], 255);
    EmsDispose(stream);
}

}  // namespace
