#include "match/ResultPaneFactory.h"

#include "match/RSOrgControl.h"

namespace {

SResultPaneFactory Defaults() {
    SResultPaneFactory factory;
    factory.Originals = [] { return std::make_unique<CRSOrgControl>(); };
    return factory;
}

} // namespace

SResultPaneFactory& SResultPaneFactory::Get() {
    static SResultPaneFactory factory = Defaults();
    return factory;
}
