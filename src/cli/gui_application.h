// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text in a picture needs a QGuiApplication: this makes one on the offscreen
// platform, with Qt's messages silenced, if there is none.
void EnsureGuiApplication();
