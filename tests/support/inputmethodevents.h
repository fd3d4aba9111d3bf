#pragma once

#include <QString>

class QObject;

// What an input method sends while the user types Japanese, without a real one: a
// composition shown and not yet confirmed (underlined), and a confirmed text. Sent to the
// given target, or to the object that has the keyboard focus, as the input method does.
void sendComposition(const QString& preedit, QObject* target = nullptr);
void sendConfirmed(const QString& text, QObject* target = nullptr);
