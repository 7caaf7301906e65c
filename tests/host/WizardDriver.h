#pragma once

#include "ModalDriver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace kis::test {

// Names the company on the wizard's company page where its names are still empty.
inline void NameTheCompany(QWidget* page)
{
    for (const auto& [name, text] :
         {std::pair{"edCompanyShortName", "Moje firma"}, std::pair{"edCompanyName", "Moje firma s.r.o."}}) {
        auto* edit = page->findChild<QLineEdit*>(QLatin1String(name));
        if (edit && edit->isEnabled() && edit->text().isEmpty())
            QTest::keyClicks(edit, QString::fromUtf8(text));
    }
}

// Walks the configuration wizard to its end as a user who names his company and takes what it
// proposes: Next on every page (`onPage` may change a page first), Finish on the last and OK to
// the box that follows. The names of the pages it went through.
inline QStringList FinishWizardWithItsProposals(QWidget* wizard,
                                                const std::function<void(QWidget* page)>& onPage = {})
{
    QStringList names;
    auto* pages = wizard->findChild<QTabWidget*>(QStringLiteral("pcMain"));
    auto* next = wizard->findChild<QPushButton*>(QStringLiteral("btnNext"));
    EXPECT_TRUE(pages && next) << "not the wizard: " << wizard->metaObject()->className();
    if (!pages || !next)
        return names;
    for (int page = 0; page < pages->count(); ++page) {
        names << pages->currentWidget()->objectName();
        if (onPage)
            onPage(pages->currentWidget());
        NameTheCompany(pages->currentWidget());
        const bool last = next->text() == QStringLiteral("&Dokončit");
        if (last)
            WhenModal(
                [](QWidget* box) {
                    if (auto* ok = box->findChild<QAbstractButton*>(QStringLiteral("OK")))
                        ok->click();
                },
                wizard);
        QTest::mouseClick(next, Qt::LeftButton);
        if (last)
            break;
    }
    return names;
}

} // namespace kis::test
