// SPDX-License-Identifier: GPL-3.0-or-later
// The 速度 menu: how fast an auto-run goes.
#include <array>
#include <chrono>
#include <vector>

#include <QString>

#include "window/command_rows.h"
#include "window/main_window.h"
#include "window/window_command.h"
#include "worker/auto_run.h"
#include "worker/run_thread.h"

namespace {

// The time from one generation to the next for each pace item, fastest first.
constexpr std::chrono::nanoseconds kSecond = std::chrono::seconds(1);
constexpr std::array<std::chrono::nanoseconds, 6> kPacePeriods = {
    std::chrono::nanoseconds(0), kSecond / 60, kSecond / 30, kSecond / 10, kSecond / 3, kSecond};

} // namespace

std::vector<TWindowCommand> TCommandRows::Pace() {
    using enum TCommandKind;
    return {
        // The first radio item is checked at first; the default pace is the
        // fastest that paints every generation, checked once the menu is made.
        {.kind = Submenu, .id = TCommandId::Pace, .caption = QStringLiteral("速度(&V)")},
        {.kind = Radio,
         .id = TCommandId::PaceUnlimited,
         .caption = QStringLiteral("無制限(&9)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(TRunThread::kUnlimited); }},
        {.kind = Radio,
         .id = TCommandId::PaceFastest,
         .caption = QStringLiteral("最高速(&0)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[0]); }},
        {.kind = Radio,
         .id = TCommandId::Pace60,
         .caption = QStringLiteral("毎秒 60 世代(&1)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[1]); }},
        {.kind = Radio,
         .id = TCommandId::Pace30,
         .caption = QStringLiteral("毎秒 30 世代(&2)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[2]); }},
        {.kind = Radio,
         .id = TCommandId::Pace10,
         .caption = QStringLiteral("毎秒 10 世代(&3)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[3]); }},
        {.kind = Radio,
         .id = TCommandId::Pace3,
         .caption = QStringLiteral("毎秒 3 世代(&4)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[4]); }},
        {.kind = Radio,
         .id = TCommandId::Pace1,
         .caption = QStringLiteral("毎秒 1 世代(&5)"),
         .run = [](TForm1& w) { w.autoRun->SetPeriod(kPacePeriods[5]); }},
    };
}
