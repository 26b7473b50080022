#pragma once

#include "TQDBObject.h"
#include "TQURI.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class CTQFile;

// The catalog record of one folder: its address, its place in the folder tree, its files
// and what the windows remember about it.
class CTQFolder : public CTQDBObject {
public:
    explicit CTQFolder(uint32_t oid = 0);
    CTQFolder(const CTQURI& uri, uint32_t oid, uint32_t parentOid);
    CTQFolder(const CTQFolder& other) = default;
    CTQFolder& operator=(const CTQFolder& other);
    ~CTQFolder() override;

    bool MayBeOffline() const { return m_data.MayBeOffline; }
    bool& MayBeOffline() { return m_data.MayBeOffline; }
    const QString& MediaID() const { return m_data.MediaID; }
    QString& MediaID() { return m_data.MediaID; }
    const QString& MediaSerial() const { return m_data.MediaSerial; }
    QString& MediaSerial() { return m_data.MediaSerial; }
    const QString& Comment() const { return m_data.Comment; }
    QString& Comment() { return m_data.Comment; }
    bool IsDBRelative() const { return m_data.IsDBRelative; }
    bool& IsDBRelative() { return m_data.IsDBRelative; }
    const CTQURI& URI() const { return m_data.URI; }
    CTQURI& URI() { return m_data.URI; }
    uint32_t ParentFolder() const { return m_data.ParentFolder; }
    uint32_t& ParentFolder() { return m_data.ParentFolder; }
    const std::vector<uint32_t>& Children() const { return m_data.Children; }
    std::vector<uint32_t>& Children() { return m_data.Children; }
    const std::vector<uint32_t>& Files() const { return m_data.Files; }
    std::vector<uint32_t>& Files() { return m_data.Files; }
    uint32_t Thumbnail() const { return m_data.Thumbnail; }
    uint32_t& Thumbnail() { return m_data.Thumbnail; }
    int32_t LastUpdate() const { return m_data.LastUpdate; }
    int32_t& LastUpdate() { return m_data.LastUpdate; }
    uint32_t Flags() const { return m_data.Flags; }
    uint32_t& Flags() { return m_data.Flags; }
    uint32_t LastActiveOid() const { return m_data.LastActiveOid; }
    uint32_t& LastActiveOid() { return m_data.LastActiveOid; }
    int32_t ThumbSize() const { return m_data.ThumbSize; }
    int32_t& ThumbSize() { return m_data.ThumbSize; }

    // The name the user gave the folder, else the last name of its address.
    QString FriendlyName() const;
    void SetFriendlyName(const QString& name) { m_data.FriendlyName = name; }
    // The medium's serial number in the form the volume tools show ("1234-5678").
    QString MediaSerialWindows() const;

    // LastUpdate becomes now.
    void Touch();
    // The lists keep insertion order and hold each OID once; a change touches the folder.
    void AddChild(uint32_t oid);
    void RemoveChild(uint32_t oid);
    // The first file becomes the folder's thumbnail; removing it passes the role on.
    void AddFile(uint32_t oid);
    // AddFile for a caller that knows the list does not hold the OID: the list is not
    // searched, which a scan of a large folder would pay for at every file it adds.
    void AddUnlistedFile(uint32_t oid);
    void RemoveFile(uint32_t oid);

    // Folder addresses before file addresses, then by address text.
    bool operator<(const CTQFolder& other) const;

    // Writes the record as operator<< does; listBegin and listEnd receive the positions
    // in the file where the file list's OIDs begin and end.
    void WriteRecord(CTQFile& file, int64_t& listBegin, int64_t& listEnd) const;

    friend CTQFile& operator<<(CTQFile& file, const CTQFolder& folder);
    friend CTQFile& operator>>(CTQFile& file, CTQFolder& folder);

protected:
    struct SData {
        SData();

        bool MayBeOffline = false;
        QString MediaID;
        QString MediaSerial;
        QString Comment;
        bool IsDBRelative = false;
        CTQURI URI;
        uint32_t ParentFolder = 0;
        std::vector<uint32_t> Children;
        std::vector<uint32_t> Files;
        uint32_t Thumbnail = 0;
        int32_t LastUpdate;
        bool HasReservedBlock = false;
        std::array<uint8_t, 256> ReservedBlock{};
        QString ReservedText;
        uint32_t ReservedValue = 0;
        QString FriendlyName;
        uint32_t Flags = 0;
        uint32_t LastActiveOid = 0;
        int32_t ThumbSize = 0;
    };

    const SData& Properties() const { return m_data; }
    SData& Properties() { return m_data; }

private:
    SData m_data;
};

// Record version 16, OID, data version 16, then the fields; a reader of an older data
// version fills the fields that version did not have with their defaults.
CTQFile& operator<<(CTQFile& file, const CTQFolder& folder);
CTQFile& operator>>(CTQFile& file, CTQFolder& folder);
