/*
 * Exercises a wizard form through a five-page descendant, mostly by clicking its buttons and
 * reading back the page, the result and the window geometry. The descendant overrides the three
 * hooks the base calls on the way (may the page be left, which page was entered, the wizard is
 * done) and keeps what they report in public fields. Pages are disabled before AfterConstruction,
 * which settles the opening page, so a test must pass its set to Open and not change it later. The
 * last test builds its wizards directly, because it needs an environment with stored settings.
 */
#include "../RepositoryTestSupport.h"

#include "repository/lists/rps_WizardForm.h"

#include "appframe/runtime/ac_Component.h"
#include "appframe/ui/ac_ModalResult.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

// A wizard of five pages; the pages in `disabled` are skipped, and `refuse` keeps the user on
// the page.
class TFivePagesWizard : public TrpsWizardForm
{
    Q_OBJECT
public:
    explicit TFivePagesWizard(QObject* owner = nullptr) : TrpsWizardForm(owner)
    {
        auto* pages = new QTabWidget;
        for (int page = 1; page <= 5; ++page) {
            auto* sheet = new QWidget;
            // GetCurrentPageName answers with this object name, so page 4 reads as tsStrana4 in
            // the tests.
            sheet->setObjectName(QStringLiteral("tsStrana%1").arg(page));
            auto* layout = new QVBoxLayout(sheet);
            layout->addWidget(new QLabel(QStringLiteral("Strana %1").arg(page), sheet));
            pages->addTab(sheet, QStringLiteral("Strana %1").arg(page));
        }
        AdoptPages(pages);
        // Deleted only after AdoptPages has moved the sheets to pcMain; a QTabWidget destroys the
        // pages it still holds.
        delete pages;
        setWindowTitle(QStringLiteral(" Průvodce"));
    }

    void Disable(std::set<int> pages)
    {
        // Tests number pages from 1 and the tab widget from 0, so page 2 is widget(1).
        for (const int page : pages)
            SetPageEnabled(pcMain()->widget(page - 1), false);
    }
    int Page() const { return pcMain()->currentIndex() + 1; }

    bool refuse = false;
    bool finished = false;
    std::vector<int> changes;

protected:
    void NextPageQuery(bool& allow) override { allow = !refuse; }
    void DoChangePage(QWidget* page) override { changes.push_back(pcMain()->indexOf(page) + 1); }
    void FinishWizard() override { finished = true; }
};

class WizardFormTest : public ::testing::Test
{
protected:
    // Made as the class creator makes forms; `disabled` before the pages are set up.
    TFivePagesWizard* Open(std::set<int> disabled, QWidget* owner = nullptr)
    {
        // The caller owns the returned wizard. AfterConstruction has to follow the finished
        // constructor, since virtual calls made inside the base constructor would not reach the
        // overrides above.
        auto* wizard = new TFivePagesWizard(owner);
        wizard->Disable(std::move(disabled));
        wizard->AfterConstruction();
        return wizard;
    }

    kis::test::Centre env;
};

TEST_F(WizardFormTest, NextAndBackSkipDisabledPages)
{
    std::unique_ptr<TFivePagesWizard> wizard(Open({2, 3}));
    EXPECT_EQ(wizard->Page(), 1);
    EXPECT_FALSE(wizard->pcMain()->tabBar()->isVisible());
    EXPECT_EQ(wizard->btnNext()->text(), QStringLiteral("&Další >"));
    EXPECT_FALSE(wizard->btnPrev()->isEnabled());
    // With 2 and 3 disabled, one click goes from 1 straight to 4, and Back returns from 4 to 1.
    wizard->btnNext()->click();
    EXPECT_EQ(wizard->Page(), 4);
    EXPECT_EQ(wizard->GetCurrentPageName(), QStringLiteral("tsStrana4"));
    EXPECT_TRUE(wizard->btnPrev()->isEnabled());
    wizard->btnPrev()->click();
    EXPECT_EQ(wizard->Page(), 1);
    // The first 1 is the opening itself, which is reported through DoChangePage like the later
    // moves to 4 and back.
    EXPECT_EQ(wizard->changes, (std::vector<int>{1, 4, 1}));

    // The descendant keeps the user on the page; nothing finishes.
    wizard->refuse = true;
    EXPECT_FALSE(wizard->NextPage());
    EXPECT_EQ(wizard->Page(), 1);
    EXPECT_FALSE(wizard->finished);
}

TEST_F(WizardFormTest, LastEnabledPageFinishes)
{
    // Page 5 is disabled, so three clicks walk 1, 2, 3, 4 and page 4 already counts as the last;
    // the fourth click finishes instead of moving.
    std::unique_ptr<TFivePagesWizard> wizard(Open({5}));
    wizard->btnNext()->click();
    wizard->btnNext()->click();
    wizard->btnNext()->click();
    EXPECT_EQ(wizard->Page(), 4);
    EXPECT_TRUE(wizard->IsLastPage());
    EXPECT_EQ(wizard->btnNext()->text(), QStringLiteral("&Dokončit"));
    wizard->btnNext()->click();
    EXPECT_TRUE(wizard->finished);
    EXPECT_EQ(wizard->WizardState(), wsFinishing);
    EXPECT_EQ(wizard->ModalResult(), mrOk);
    EXPECT_FALSE(wizard->btnNext()->isEnabled());
}

TEST_F(WizardFormTest, OpensOnTheFirstEnabledPageOrTheLast)
{
    // With 1 and 2 disabled the wizard opens on 3. With no page enabled it falls back to the last,
    // 5. Back is disabled both times, as no enabled page comes before.
    const struct
    {
        std::set<int> Disabled;
        int Page;
    } cases[] = {{{1, 2}, 3}, {{1, 2, 3, 4, 5}, 5}};
    for (const auto& c : cases) {
        std::unique_ptr<TFivePagesWizard> wizard(Open(c.Disabled));
        EXPECT_EQ(wizard->Page(), c.Page);
        EXPECT_FALSE(wizard->btnPrev()->isEnabled());
    }
}

TEST_F(WizardFormTest, CancelGivesCancelAndOpensCentredOnItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 1000, 800);
    owner.show();
    auto* wizard = Open({}, &owner);
    const QPointer<TFivePagesWizard> guard(wizard);
    wizard->show();
    // Lets the pending show and move events run before the geometry is read.
    QCoreApplication::processEvents();
    // The tolerance is the sum of both offsets: 5 across and 3 down passes, 5 and 4 does not.
    EXPECT_LE((wizard->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 8);
    EXPECT_EQ(wizard->size(), QSize(534, 522));
    EXPECT_TRUE(kis::test::SaveArtifact(*wizard, QStringLiteral("rps-wizard-form.png")));
    wizard->btnStorno()->click();
    EXPECT_EQ(wizard->ModalResult(), mrCancel);
    delete wizard;
}

TEST(WizardFormSettingsTest, SizeIsKeptPerUserAndClassAndTheWizardStillOpensOverItsOwner)
{
    kis::test::CentreWithSettings env;
    QWidget owner;
    owner.setGeometry(50, 40, 1100, 900);
    owner.show();
    {
        // The inner scope destroys this wizard before the next is made, so the size can come back
        // only through the stored settings.
        std::unique_ptr<TFivePagesWizard> wizard(new TFivePagesWizard(&owner));
        wizard->AfterConstruction();
        wizard->show();
        wizard->resize(610, 480);
        wizard->SaveFormSettings();
    }
    EXPECT_TRUE(env.HasRow(QStringLiteral("Forms.TFivePagesWizard.FormSettings.NormPos")));
    // Declared after owner, so it is destroyed first and the window is not deleted through its
    // owner while the pointer still holds it.
    std::unique_ptr<TFivePagesWizard> wizard(new TFivePagesWizard(&owner));
    wizard->AfterConstruction();
    wizard->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(wizard->size(), QSize(610, 480));
    EXPECT_LE((wizard->frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(), 8);
}

} // namespace

#include "WizardFormTest.moc"
