#pragma once

#include "repository/reportframes/rps_ReportFrame.h"

// The parameter frames of the telephony reports: periods with payers, a listing kind, a chart type,
// numbers or PBX branches, calling subjects with time intervals, and called subjects. Each is
// registered under its class name while the module is loaded, so a stored report can name it.

class TfraDatumOdDatumDoPlatce : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoPlatce(QWidget* parent = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};

class TfraDatumOdDatumDoPlatceDetail : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoPlatceDetail(QWidget* parent = nullptr,
                                                        const TVarList* parameters = nullptr,
                                                        const TVarList* internalParameters = nullptr);
};

class TfraDatumOdDatumDoTelefonGraf : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoTelefonGraf(QWidget* parent = nullptr,
                                                       const TVarList* parameters = nullptr,
                                                       const TVarList* internalParameters = nullptr);
};

class TfraDatumOdDoSubInterval : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoSubInterval(QWidget* parent = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};

class TfraDatumOdDatumDoVolany : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDatumDoVolany(QWidget* parent = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};

class TfraDatumOdDoTelefonGrafPob : public TrpsReportFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TfraDatumOdDoTelefonGrafPob(QWidget* parent = nullptr,
                                                     const TVarList* parameters = nullptr,
                                                     const TVarList* internalParameters = nullptr);
};
