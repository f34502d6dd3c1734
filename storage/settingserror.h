#pragma once

#include <QString>

#include <stdexcept>

// An error the user has to be told about, carrying the exact message to show.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};
