#pragma once

#include "singleinstance.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

// The names of a simulated system, shared by the fake instances of one test: which start holds a
// name, and how that holder behaves when a later start asks.
struct FakeNames {
    enum class Holder {
        Running, // answers: its handler runs
        Crashed, // ended without a word: what it left is no holder
        Hung,    // never answers
    };
    struct Entry {
        Holder holder = Holder::Running;
        std::function<void(const SingleInstance::Request &)> handler;
    };
    std::map<QString, Entry> held;
    // Set to make every name unavailable (a folder others may enter, say).
    QString unavailable;
};

// SingleInstance of one start on the simulated system.
class FakeSingleInstance final : public SingleInstance {
public:
    FakeSingleInstance(std::shared_ptr<FakeNames> names, QString name)
        : m_names(std::move(names))
        , m_name(std::move(name)) {}

    Claim claim(const Request &request) override {
        if (!m_names->unavailable.isEmpty())
            return {Outcome::Unavailable, m_names->unavailable};
        const auto found = m_names->held.find(m_name);
        if (found == m_names->held.end() || found->second.holder == FakeNames::Holder::Crashed) {
            m_names->held[m_name] = {};
            m_holds = true;
            return {Outcome::Taken, {}};
        }
        if (found->second.holder == FakeNames::Holder::Hung)
            return {Outcome::NoAnswer, QStringLiteral("no answer within 2000 ms")};
        if (found->second.handler)
            found->second.handler(request);
        return {Outcome::Forwarded, {}};
    }

    void onRequest(std::function<void(const Request &)> handler) override {
        if (m_holds)
            m_names->held[m_name].handler = std::move(handler);
    }

private:
    std::shared_ptr<FakeNames> m_names;
    QString m_name;
    bool m_holds = false;
};
