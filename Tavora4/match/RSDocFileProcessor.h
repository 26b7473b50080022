#pragma once

#include "document/FileProcessor.h"
#include "match/RSFileProcessor.h"

// The originals list's file operations carried out by the document's file processor.
class CRSDocFileProcessor : public IRSFileProcessor {
public:
    CRSDocFileProcessor(uint32_t flags, CTQWinEngine* engine, QWidget* window, CTavoraDoc* document)
        : m_processor(flags, engine, window, document) {}

    bool SetFilesAndTarget(const std::vector<SFPFile>& files, const QString& targetFolder) override {
        return m_processor.AddItems(files, targetFolder);
    }
    bool SetFiles(const std::vector<SFPFile>& files) override { return m_processor.AddItems(files); }
    bool ConfirmTargetFolder(const CTQURI& folder) override { return m_processor.AskAddFolder(folder); }
    std::vector<SFPFilePair>& GetPairs() override { return m_processor.GetPairs(); }
    uint32_t GetFlags() const override { return m_processor.m_nFlags; }
    void SetFlags(uint32_t flags) override { m_processor.m_nFlags = flags; }
    bool Run() override { return m_processor.Run(); }
    QString GetErrorText() const override {
        return m_processor.GetSysError() != 0 ? m_processor.GetErrorText() : QString();
    }

private:
    CFileProcessor m_processor;
};
