#pragma once

#include "appframe/ui/ac_Form.h"
#include "repository/forms/rps_Frame.h"
#include "rps_ReportFrameDescriptor.h"

#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class TacTransaction;

namespace Ui {
class ReportFrame;
}

namespace kis::ui {
class Grid;
}

// A report parameter frame made from its descriptor: dates, times, a count, radio choices and
// multi-selection lists; it writes their values under the report parameter names and keeps the
// user's last values in the "FraSet." settings. Each report frame class is a thin subclass that
// hands over its descriptor.
class TrpsReportFrame : public TrpsFrame
{
    Q_OBJECT
public:
    TrpsReportFrame(const TrpsReportFrameDescriptor& descriptor, QWidget* parent, const TVarList* parameters,
                    const TVarList* internalParameters);
    ~TrpsReportFrame() override;

    const TrpsReportFrameDescriptor& Descriptor() const { return m_descriptor; }
    // The grid of a list of the descriptor; none for another index.
    kis::ui::Grid* ListGrid(int index) const;

    bool GetParameters() override;
    bool SetParameters() override;
    void LoadFrameSettings() override;
    void SaveFrameSettings() override;

    // The keys listed in "(1,2,3)"; none for any other text.
    static QStringList ParseSelection(const QString& text);

protected:
    void AfterCreate() override;

private:
    struct List;

    void ShowControls();
    void AddChoice(const TrpsReportFrameChoice& descriptor);
    void AddList(const TrpsReportFrameList& descriptor);
    void OpenLookup(List& list);
    void ShowMode();
    int Mode() const;
    void PresetSelection(List& list, const QString& text);
    QString SelectionText(const List& list, bool allRows) const;
    bool WriteSelection(List& list, bool chosen);
    bool ValidateRanges();
    void WriteSetting(const QString& key, const QString& text);
    QString StoredText(const QString& key) const;

    const TrpsReportFrameDescriptor& m_descriptor;
    std::unique_ptr<Ui::ReportFrame> m_ui;
    TacTransaction* m_transaction;
    QButtonGroup* m_kontakty;
    QButtonGroup* m_pobTel;
    std::vector<std::unique_ptr<List>> m_lists;
    // One group per choice of the descriptor, in its order.
    std::vector<QButtonGroup*> m_choices;
};

// Defines the constructor of a report frame class over its descriptor and registers the class as a
// report frame for the life of the library that holds it (the unit includes rps_ReportFrameRegistry.h).
#define RPS_REPORT_FRAME(Class, Descriptor)                                                                  \
    Class::Class(QWidget* parent, const TVarList* parameters, const TVarList* internalParameters)            \
        : TrpsReportFrame(Descriptor, parent, parameters, internalParameters)                                \
    {}                                                                                                       \
    namespace {                                                                                              \
    const TrpsReportFrameRegistrar Class##Registrar(Class::staticMetaObject);                                \
    }
