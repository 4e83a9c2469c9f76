// A deletion whose record is removed but whose sort afterwards cannot write:
// the window tries the sort twice, then reports it and ends the program. The
// database on disk is the packed one without the lesson, the other lessons
// whole, no temporary file is left, and the next start lists them.
//
// The click runs in a forked child of this test process (the "fast" death
// test), so the parent looks at the same files the child changed.
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>

#include "library/database_bytes.h"
#include "library/lesson_deletion.h"
#include "library/lesson_record.h"
#include "library/lesson_table.h"
#include "ui/lesson_list_box.h"
#include "ui/window_label.h"
#include "widget/lesson_window/lesson_window_fixture.h"

namespace kelvo::test {
namespace {

std::vector<std::string> temporaries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const std::string& name : filesIn(folder))
        if (name.find(".tmp") != std::string::npos)
            names.push_back(name);
    return names;
}

TEST(DeletionFailureDeathTest, ASortThatFailsAfterTheRecordIsGoneEndsTheProgramWithTheRestKept)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    demo::DemoOptions options;
    options.lessons = {{1, "D-3", "Promenade", 1, ""}, {2, "A-1", "Walking", 1, "walk\r\n"},
                       {3, "C-1", "Natural turn", 1, ""}, {4, "B-2m", "Box step", 1, "box\r\n"}};
    options.listPos = 0;
    LessonWindowHarness harness("kelvo1", options);
    harness.show();
    frmSpell& w = harness.window();
    for (int row = 0; row < w.List1->listCount(); ++row) {
        if (w.List1->item(row)->text().startsWith(QStringLiteral("C-1")))
            w.List1->setListIndex(row);
    }
    ASSERT_EQ(w.Label1->text(), " C-1 ");
    harness.click(w.Label7);

    const std::string before = harness.databaseBytes();
    // The scratch list cannot be made: only the sort writes it.
    const std::string scratchList = harness.root().file("wd/we.ddt");
    std::filesystem::remove(scratchList);
    std::filesystem::create_directory(scratchList);

    EXPECT_EXIT(harness.click(w.Wordelyes), ::testing::ExitedWithCode(1),
                "Cannot sort the lessons after a deletion: .*we.ddt");

    // The record step finished before the sort failed: C-1's slot emptied and packed away.
    SlotImage expected(before);
    LessonRecord emptied = expected.record(3);
    emptied.setCode(emptyMark);
    emptied.setDescription("");
    expected.setRecord(3, emptied);
    const std::string after = harness.databaseBytes();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == packDatabase(expected.bytes())) << "wd.ddt is not the packed database without C-1";
    EXPECT_FALSE(fileExists(harness.mediaFile("C-1.jpg")));
    EXPECT_EQ(readWholeFile(harness.mediaFile("A-1.txt")), "walk\r\n");
    EXPECT_EQ(readWholeFile(harness.mediaFile("B-2m.txt")), "box\r\n");
    EXPECT_EQ(temporaries(harness.root().file("wd")), std::vector<std::string>{});
    EXPECT_EQ(temporaries(harness.root().file("av")), std::vector<std::string>{});

    const LessonTableLoad next = loadLessonTable();
    ASSERT_TRUE(next.result) << next.result.error;
    std::vector<std::string> codes;
    for (int slot : next.listSlots)
        codes.push_back(next.table.code(slot));
    EXPECT_EQ(codes, (std::vector<std::string>{"D-3", "A-1", "B-2m"}));
}

}  // namespace
}  // namespace kelvo::test
