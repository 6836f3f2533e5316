#pragma once

#include <functional>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QObject>

// A menu entry: a submenu on the menu bar, a command on the bar or in a submenu,
// or a separator (caption "-"). Disabling a submenu makes all of its items
// unavailable.
class TMenuItem : public QObject {
public:
    TMenuItem* Add(const QString& caption);

    QString Caption() const;
    void SetEnabled(bool enabled);
    bool Enabled() const { return action_->isEnabled(); }
    // Enabled, and inside no disabled submenu.
    bool Available() const;
    // Chooses the item as the user would, if it is available.
    void Click();

    QAction* Action() const { return action_; }
    QMenu* Submenu() const { return submenu_; }

    std::function<void(TMenuItem* sender)> OnClick;

private:
    friend class TMainMenu;
    TMenuItem(QObject* owner, QAction* action, QMenu* submenu, const TMenuItem* parentItem);

    const TMenuItem* parentItem_;
    QAction* action_;
    QMenu* submenu_;
};

class TMainMenu {
public:
    explicit TMainMenu(QMenuBar* bar) : bar_(bar) {}

    TMenuItem* AddSubmenu(const QString& caption);
    TMenuItem* AddCommand(const QString& caption);

private:
    QMenuBar* bar_;
};
