// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Texts of the main window that more than one of its files shows.
inline const QString kAppTitle = QStringLiteral("ゾルテミア");
inline const QString kRunCaption = QStringLiteral("自動更新(&R)");
inline const QString kRunAgainCaption = QStringLiteral("自動更新(&A)");
inline const QString kStopCaption = QStringLiteral("中止(&C)");
