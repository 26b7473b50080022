#pragma once

#include "TQWinEngine.h"
#include "document/TQOleDataSource.h"
#include "shell/TransferItems.h"

#include <QByteArray>
#include <QMimeData>
#include <cstdint>
#include <memory>
#include <vector>

// The program's own drag-and-drop payload as a source of an engine makes it: the block of
// files (or of categories) of that engine's database, and the mime data that carries it.
// Fixtures that drop or paste payloads take them from here.
class OwnFormatPayload {
public:
    static QByteArray Block(CTQWinEngine& engine, int32_t kind, const std::vector<uint32_t>& oids) {
        CTQOleDataSource source(&engine);
        if (kind == STransferItems::KindCategories)
            source.SetCategories(oids);
        else
            source.SetItems(oids);
        source.CacheFormats(CTQOleDataSource::FormatOwn);
        return source.GetData() ? source.GetData()->data(CTQOleDataSource::Format()) : QByteArray();
    }
    static std::unique_ptr<QMimeData> Data(const QByteArray& block) {
        auto data = std::make_unique<QMimeData>();
        data->setData(CTQOleDataSource::Format(), block);
        return data;
    }
};
