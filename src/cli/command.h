// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

// Every command: its own --help and --version.
CLI::App* AddCommand(CLI::App& tool, const std::string& name, const std::string& description);

std::string VersionText();

// A command as the tool's table holds it: it adds itself to the tool, tells
// whether the command line chose it, and runs.
class TCommand {
public:
    virtual ~TCommand() = default;
    virtual void Add(CLI::App& tool) = 0;
    virtual bool Chosen() const = 0;
    virtual int Run() const = 0;
};

// Any command type with Add(tool), Run() and the CLI::App* `command` it added.
template <class T> class TCommandOf final : public TCommand {
public:
    void Add(CLI::App& tool) override { command_.Add(tool); }
    bool Chosen() const override { return command_.command != nullptr && command_.command->parsed(); }
    int Run() const override { return command_.Run(); }

private:
    T command_;
};

template <class T> std::unique_ptr<TCommand> MakeCommand() { return std::make_unique<TCommandOf<T>>(); }
