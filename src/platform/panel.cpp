// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/panel.h"

TPanel::TPanel(QWidget* parent, TAlignment alignment) : QLabel(parent) {
    setFrameShape(QFrame::NoFrame);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    const Qt::Alignment horizontal = alignment == TAlignment::taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignVCenter);
}
