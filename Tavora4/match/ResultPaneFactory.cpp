/*
 * Fills the table of makers with the program's own windows and dialogs, leaving ThumbLens empty.
 * Callers share one mutable table through Get, so a replaced maker serves whatever is created
 * after it.
 */
#include "match/ResultPaneFactory.h"

#include "dialogs/DlgCreatePersSel.h"
#include "dialogs/DlgSaveSelTemplate.h"
#include "match/DualImageView.h"
#include "match/RSContainer.h"
#include "match/RSFileInfoWnd.h"
#include "match/RSOrgControl.h"
#include "thumbs/ThumbOCContainer.h"

namespace {

SResultPaneFactory Defaults() {
    SResultPaneFactory factory;
    factory.Container = [] { return std::make_unique<CRSContainer>(); };
    factory.Originals = [] { return std::make_unique<CRSOrgControl>(); };
    factory.InfoStrip = [] { return std::make_unique<CRSFileInfoWnd>(); };
    factory.Viewer = [] { return std::make_unique<CDualImageView>(); };
    factory.OneClickBar = [](CTQWinEngine* engine, TQDatabaseDocument* document) {
        return std::make_unique<CThumbOCContainer>(engine, document);
    };
    factory.CreatePersSel = [](QString& name, QWidget* parent) {
        CDlgCreatePersSel dialog(parent);
        dialog.m_strName = name;
        // The dialog works on its own copy, so a cancelled dialog leaves the caller's name as it
        // was.
        if (dialog.exec() != QDialog::Accepted)
            return false;
        name = dialog.m_strName;
        return true;
    };
    factory.SaveSelTemplate = [](CTQWinEngine& engine, CTQSelector& selector, QWidget* parent) {
        CDlgSaveSelTemplate dialog(engine, selector, parent);
        dialog.exec();
    };
    return factory;
}

} // namespace

SResultPaneFactory& SResultPaneFactory::Get() {
    // Built on the first call; later calls return the same object, including makers replaced
    // since.
    static SResultPaneFactory factory = Defaults();
    return factory;
}
