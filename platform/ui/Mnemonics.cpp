#include "Mnemonics.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QWidget>

namespace kis::ui {

namespace {

const char* const KeptProperty = "kisMnemonicsKept";
// An item whose letter was given here keeps its caption as it came, and the text it was given:
// in another menu, or as items come and go, the caption's own letter may be free again.
const char* const CaptionProperty = "kisMnemonicCaption";
const char* const GivenProperty = "kisMnemonicGiven";
const char* const ReservedProperty = "kisMnemonicsReserved";

// A caption without its marks, and where its first mark stood in that text (-1 for none).
struct ParsedCaption
{
    QString Plain;
    qsizetype Mark = -1;
};

ParsedCaption Parse(const QString& caption)
{
    ParsedCaption parsed;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && parsed.Mark < 0)
                parsed.Mark = parsed.Plain.size();
        }
        parsed.Plain += caption[i];
    }
    return parsed;
}

bool Typable(QChar character)
{
    return character.unicode() < 128 && character.isLetterOrNumber();
}

bool BeginsWord(const QString& text, qsizetype position)
{
    return position == 0 || !text[position - 1].isLetterOrNumber();
}

// The positions of the letters a caption may be reached by, each letter once: the first letters of
// its words before its other letters.
QList<qsizetype> Candidates(const QString& text, const QSet<QChar>& taken)
{
    QList<qsizetype> positions;
    QSet<QChar> seen = taken;
    for (const bool wordsOnly : {true, false})
        for (qsizetype i = 0; i < text.size(); ++i)
            if (Typable(text[i]) && (!wordsOnly || BeginsWord(text, i)) &&
                !seen.contains(text[i].toLower())) {
                seen.insert(text[i].toLower());
                positions << i;
            }
    return positions;
}

// Letters for the captions, each caption one of its candidates, so that as many captions as can
// be have a letter of their own: a caption takes its best free letter, and only when none is free
// earlier captions move to other letters of theirs (the augmenting paths of a bipartite matching).
class LetterMatching
{
public:
    explicit LetterMatching(QList<QString> texts, const QSet<QChar>& taken) : m_texts(std::move(texts))
    {
        for (const QString& text : std::as_const(m_texts))
            m_candidates << Candidates(text, taken);
        m_chosen.fill(-1, m_texts.size());
        for (qsizetype item = 0; item < m_texts.size(); ++item) {
            QSet<QChar> visited;
            if (!PlaceFree(item))
                Place(item, visited);
        }
    }

    // The position of the item's letter in its text; -1 for none.
    qsizetype Chosen(qsizetype item) const { return m_chosen[item]; }

private:
    QChar Letter(qsizetype item, qsizetype position) const { return m_texts[item][position].toLower(); }

    // The item's best letter that no other item holds.
    bool PlaceFree(qsizetype item)
    {
        for (const qsizetype position : std::as_const(m_candidates[item]))
            if (const QChar letter = Letter(item, position); !m_owners.contains(letter)) {
                m_owners.insert(letter, item);
                m_chosen[item] = position;
                return true;
            }
        return false;
    }

    // A letter for the item, moving earlier items to other letters of theirs where need be.
    bool Place(qsizetype item, QSet<QChar>& visited)
    {
        for (const qsizetype position : std::as_const(m_candidates[item])) {
            const QChar letter = Letter(item, position);
            if (visited.contains(letter))
                continue;
            visited.insert(letter);
            const auto holder = m_owners.constFind(letter);
            if (holder == m_owners.constEnd() || Place(*holder, visited)) {
                m_owners.insert(letter, item);
                m_chosen[item] = position;
                return true;
            }
        }
        return false;
    }

    QList<QString> m_texts;
    QList<QList<qsizetype>> m_candidates;
    QList<qsizetype> m_chosen;
    QHash<QChar, qsizetype> m_owners;
};

} // namespace

QChar MnemonicOf(const QString& caption)
{
    const ParsedCaption parsed = Parse(caption);
    return parsed.Mark < 0 ? QChar() : parsed.Plain[parsed.Mark].toLower();
}

QString PlainCaption(const QString& caption)
{
    return Parse(caption).Plain;
}

QList<qsizetype> ChooseLetters(const QList<QString>& texts, const QSet<QChar>& taken)
{
    const LetterMatching letters(texts, taken);
    QList<qsizetype> chosen;
    for (qsizetype i = 0; i < texts.size(); ++i)
        chosen << letters.Chosen(i);
    return chosen;
}

QString WithMnemonicAt(const QString& caption, qsizetype position)
{
    const QString plain = Parse(caption).Plain;
    QString marked;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (i == position)
            marked += u'&';
        marked += plain[i];
        if (plain[i] == u'&')
            marked += u'&';
    }
    return marked;
}

void AssignMnemonics(QWidget& menuOrBar, const QSet<QChar>& reserved)
{
    QSet<QChar> taken = reserved;
    for (const QChar letter : menuOrBar.property(ReservedProperty).toString())
        taken.insert(letter);
    QList<QAction*> unmarked;
    QList<QString> captions;
    const auto show = [](QAction* action, const QString& text) {
        if (text != action->text())
            action->setText(text);
    };
    for (QAction* action : menuOrBar.actions()) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const bool given = action->property(GivenProperty).toString() == action->text();
        const QString caption = given ? action->property(CaptionProperty).toString() : action->text();
        const QChar letter = MnemonicOf(caption);
        if (!letter.isNull() && !taken.contains(letter)) {
            taken.insert(letter);
            show(action, caption);
        } else {
            unmarked << action;
            captions << caption;
        }
    }
    QList<QString> texts;
    for (const QString& caption : std::as_const(captions))
        texts << Parse(caption).Plain;
    const QList<qsizetype> letters = ChooseLetters(texts, taken);
    for (qsizetype i = 0; i < unmarked.size(); ++i) {
        const QString text = WithMnemonicAt(captions[i], letters[i]);
        unmarked[i]->setProperty(CaptionProperty, captions[i]);
        unmarked[i]->setProperty(GivenProperty, text);
        show(unmarked[i], text);
    }
}

void ReserveMnemonics(QWidget& menuBar, const QSet<QChar>& letters)
{
    QString kept;
    for (const QChar letter : letters)
        kept += letter;
    menuBar.setProperty(ReservedProperty, kept);
    AssignMnemonics(menuBar);
}

void KeepMnemonics(QMenu& menu)
{
    if (menu.property(KeptProperty).toBool())
        return;
    menu.setProperty(KeptProperty, true);
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { AssignMnemonics(menu); });
}

} // namespace kis::ui
