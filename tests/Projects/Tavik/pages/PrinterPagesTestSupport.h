// The printer pages with the measurement file the test picks in place of the file dialog.
#pragma once

#include "pages/PrinterPageLogic.h"

class PickingPrinterLogic : public PrinterPageLogic
{
public:
    using PrinterPageLogic::PrinterPageLogic;
    VDString picked;

protected:
    VDString ChooseMeasurementFile() override { return picked; }
};
