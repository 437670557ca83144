// A page's carts prepared beside it in the publish audio format: a cart
// already in that format byte for byte, any other converted first.
#include "cNewsWKX.h"

#include "TemplateText.h"
#include "cFilePublisher.h"

#include "newscore/items/cNewsStory.h"

#include "copy/cCopyAudioFileNCT.h"
#include "files/TempFiles.h"
#include "utility/FileSystemUtility.h"
#include "utility/UtilityObjects.h"

#include "audiofile/AudioFileType.h"
#include "audiofile/AudioFormat.h"
#include "audiostore/HDItem.h"
#include "audiostore/HDItemList.h"
#include "services/Interaction.h"

namespace newscore {

namespace {

QString preparedCartName(const QString &destinationName, int index, const QString &extension)
{
    // The index is padded to three digits: "news/12.htm" with index 1 and extension "mp3" gives
    // "news/12-001.mp3". Pictures are numbered by the same pattern in PublishStoryImages.
    return TemplateText::WithoutExtension(destinationName) + QLatin1Char('-') +
           QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0')) + QLatin1Char('.') + extension;
}

} // namespace

bool cNewsWKX::PublishStoryAudio(const cNewsStory *story, const QString &destinationName)
{
    if (!story)
        return false;
    // A story without a cart list has nothing to prepare, which counts as success.
    audiostore::HDItemList *carts = story->HDItems();
    if (!carts)
        return true;
    const QString publishFormat = m_publishAudioFormat->FormatString();
    const QString extension = audiofile::typeExtension(m_publishAudioFormat->FileType());
    // Carts are numbered from 1 by their place in the list; one that is skipped still uses up its
    // number, so the others keep theirs.
    for (int16_t i = 1; i <= carts->Count(); ++i) {
        const auto cart = carts->Item(i);
        if (!cart)
            continue;
        const QString prepared = preparedCartName(destinationName, i, extension);
        const auto format = cart->AudioFormat();
        // The whole format strings must match; only then is the cart's own file prepared without a
        // conversion.
        if (format && format->FormatString() == publishFormat) {
            m_filePublisher->AddFileToPrepared(cart->FileName(), prepared);
            continue;
        }
        const QString temporary = qlGeneral::GetTempFile(QString(), extension);
        if (temporary.isEmpty())
            continue;
        // The converter gets its own copy, so nothing it does to the format can reach the one
        // PublishAudioFormat hands out.
        auto destinationFormat = std::make_shared<audiofile::AudioFormat>(*m_publishAudioFormat);
        float start = -1, end = -1;
        // Set before the copy starts, because the progress slots append it to their text while the
        // copy runs.
        m_audioConvertor->setCopyDescription(QStringLiteral(" Cart ") + cart->Reference());
        const int32_t result = m_audioConvertor->CopyAudioFile(cart->FileName(), temporary, destinationFormat, start,
                                                               end, false, 128, false);
        // A failed conversion is shown to the person and the loop goes on with the next cart.
        if (result != 0) {
            services::msgBox(QStringLiteral("There was a problem converting Cart ") + cart->Reference() +
                                 QStringLiteral(" to the Published Audio Format\n\n") +
                                 m_audioConvertor->GetLastErrorDescription(),
                             services::vbExclamation);
        } else {
            // The preparation folder must have its copy when this call returns, as the temporary
            // file is deleted next.
            m_filePublisher->AddFileToPrepared(temporary, prepared);
        }
        // The temporary file goes whether or not the conversion worked.
        ql::fileSystemUtility().DeleteFile(temporary, QStringLiteral("Removing Temporary audio file"));
    }
    // True says that the story's carts were gone through, not that each one was prepared.
    return true;
}

} // namespace newscore
