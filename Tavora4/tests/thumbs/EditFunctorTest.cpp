/*
 * Sends three files through an edit functor by way of a handler that answers from fixed rules,
 * then compares the paths of the documents that m_image holds with those expected: the original
 * for file 1, the temporary copy for file 2, nothing for file 3.
 */
#include "ShellAppFixture.h"
#include "QStringPrinter.h"
#include "document/OLFHFunctor.h"
#include "thumbs/EditFunctor.h"

#include <map>
#include <set>

namespace {

// Three files: the first usable in place, the second through its temporary copy, the third
// on a medium that stays away.
class ThreeFilesHandler : public IOffLineFileHandler {
public:
    void AddOIDs(const std::vector<uint32_t>& oids) override { m_oids = oids; }
    // Calls the functor in the order of the oids and stops at the first code other than 10001, so
    // a run that ends in 10001 has visited all three.
    uint32_t Process(const SOptions&, const Functor& functor) override {
        for (const uint32_t oid : m_oids)
            if (const uint32_t code = functor({oid, oid == 3 ? 0u : SFileState::FlagUsable, Original(oid)}); code != 10001)
                return code;
        return 10001;
    }
    QString GetTemporaryCopy(uint32_t oid) override { return oid == 2 ? u"/tmp/copy-of-2.jpg"_qs : QString(); }
    static QString Original(uint32_t oid) { return u"/media/card/"_qs + QString::number(oid) + u".jpg"_qs; }

private:
    std::vector<uint32_t> m_oids;
};

class EditFunctorTest : public ShellAppFixture {};

} // namespace

TEST_F(EditFunctorTest, UsableFilesOpenInTheImageEditorThroughTheirTemporaryCopyWhenTheyHaveOne) {
    AddTemplates();
    ThreeFilesHandler handler;
    handler.AddOIDs({1, 2, 3});
    CEditFunctor_ edit(m_image);
    EXPECT_EQ(COLFHFunctor::Run(handler, {}, edit), 10001u);
    QStringList opened;
    for (const QPointer<TQDocument>& document : m_image->GetDocuments())
        opened << document->GetPathName();
    EXPECT_EQ(opened, (QStringList{ThreeFilesHandler::Original(1), u"/tmp/copy-of-2.jpg"_qs}));

    // Without an image the same files must still run through to 10001.
    CEditFunctor_ none(nullptr);
    EXPECT_EQ(COLFHFunctor::Run(handler, {}, none), 10001u);
}
