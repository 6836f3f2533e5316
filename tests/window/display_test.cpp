// SPDX-License-Identifier: GPL-3.0-or-later
// What of auto-run reaches the display of the real window (shown on the
// offscreen platform): every generation is painted into the picture, but the
// window shows its picture at most once per frame, each time a completed
// generation with its texts, and the last generation at once at the hand-back.
#include <algorithm>
#include <chrono>
#include <vector>

#include <QElapsedTimer>
#include <QEvent>
#include <QTest>

#include "command_fixture.h"

namespace {

using namespace std::chrono_literals;

// What the screen control and the generation text held each time the
// screen control was painted onto the window's backing store.
class ScreenPaints : public QObject {
public:
    struct Frame {
        QImage picture;
        int generation;
    };

    explicit ScreenPaints(TForm1& form) : form_(form) { form.screen->installEventFilter(this); }

    std::vector<Frame> frames;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString text = form_.sedaiP->Caption();
            frames.push_back({form_.screen->Picture().copy(), text.mid(text.indexOf(' ') + 1).toInt()});
        }
        return false;
    }

private:
    TForm1& form_;
};

class DisplayTest : public WindowTest {
protected:
    void ShowAt(std::chrono::milliseconds frame) {
        ShowWindow();
        form->FramePacer().SetFrameInterval(frame);
    }
};

TEST_F(DisplayTest, ARunIsShownOncePerFrameEachTimeACompletedGenerationWithItsText) {
    constexpr auto kFrame = 50ms;
    ShowAt(kFrame);
    DrawCells(Concat(RPentomino(47, 47), Glider(10, 10)));
    const auto start = CopyOf(Board());
    const TRuleTable rules = RulesOf(Selected());
    ScreenPaints paints(*form);

    QElapsedTimer clock;
    clock.start();
    form->CtrButton->click();
    ASSERT_TRUE(ServeUntil([&] { return paints.frames.size() >= 4 && ShownGeneration() >= 40; }));
    const qint64 ran = clock.elapsed();
    const std::size_t shownDuringRun = paints.frames.size();
    const int painted = ShownGeneration();
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());

    EXPECT_LE(shownDuringRun, static_cast<std::size_t>(ran / kFrame.count() + 2))
        << painted << " generations in " << ran << " ms";
    // Each picture shown is the whole of the generation that its text names.
    auto board = CopyOf(*start);
    board->rules = rules;
    std::vector<ScreenPaints::Frame> frames = std::move(paints.frames);
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.generation < b.generation; });
    for (const ScreenPaints::Frame& frame : frames) {
        SCOPED_TRACE(frame.generation);
        ASSERT_GE(frame.generation, board->generation);
        while (board->generation < frame.generation) {
            board = Advanced(*board, rules, 1);
        }
        EXPECT_TRUE(SamePicture(frame.picture, ExpectedPicture(*board)));
    }
    EXPECT_EQ(frames.back().generation, Board().generation) << "the handed-back generation is not on the display";
}

TEST_F(DisplayTest, TheHandedBackGenerationIsShownAtOnceWhateverThePace) {
    ShowAt(1h); // after the first showing, only what is asked for at once gets shown
    DrawCells(RPentomino(47, 47));
    ScreenPaints paints(*form);
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(10));
    EXPECT_TRUE(paints.frames.empty()) << "the display was brought up to date during the run";
    form->CtrButton->click();
    ASSERT_TRUE(WaitForHandBack());

    ASSERT_FALSE(paints.frames.empty()) << "the stop left the display behind";
    EXPECT_EQ(paints.frames.back().generation, Board().generation);
    EXPECT_TRUE(SamePicture(paints.frames.back().picture, ExpectedPicture(Board())));
}

TEST_F(DisplayTest, AnEditHeldBackIsShownAtTheNextFrameWithoutFurtherAsking) {
    ShowAt(1s);
    ScreenPaints paints(*form);
    DrawCells({{3, 3}});
    ASSERT_TRUE(ServeUntil([&] { return !paints.frames.empty(); }));
    DrawCells({{90, 90}}); // within a frame of the first: held back
    ASSERT_TRUE(ServeUntil([&] { return SamePicture(paints.frames.back().picture, ExpectedPicture(Board())); }, 10000))
        << "the second edit never reached the display";
}

TEST_F(DisplayTest, ClosingWithAShowingHeldBackEndsCleanly) {
    ShowAt(100ms);
    DrawCells(RPentomino(47, 47));
    form->CtrButton->click();
    ASSERT_TRUE(WaitForShownGeneration(5));
    {
        const Watchdog watchdog("destroying a shown window during a run", std::chrono::seconds(30));
        form.reset();
    }
    // A showing still held back must not come for a window that is gone.
    const DeliveredEvents late;
    QTest::qWait(300);
    EXPECT_EQ(late.Count(), 0) << "after the window was gone: " << late.Types();
}

} // namespace
