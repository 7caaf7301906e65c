#pragma once

#include <QAction>
#include <QString>

namespace kis::test {

// A menu's or item's caption as the user reads it: without the "&" that marks its Alt letter
// ("&&" stands for one "&"). Menus give their items Alt letters as they are built, so tests that
// look an item up by its caption compare this.
inline QString PlainCaption(const QString& caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        plain += caption[i];
    }
    return plain;
}

inline QString PlainCaption(const QAction& action) { return PlainCaption(action.text()); }

} // namespace kis::test
