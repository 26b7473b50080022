#include "match/ResultPaneFactory.h"

SResultPaneFactory& SResultPaneFactory::Get() {
    static SResultPaneFactory factory;
    return factory;
}
