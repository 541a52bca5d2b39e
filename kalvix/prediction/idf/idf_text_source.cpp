/*
 * Loads a whole text into memory on opening and then hands it out line by line, so no file stays
 * open while a reader works. A path that cannot be opened or read gives a null pointer.
 */
#include "kalvix/prediction/idf/idf_text_source.h"

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

bool CIdfTextLines::ReadLine(std::string& line)
{
    if (m_position >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_position);
    if (end == std::string::npos)
        end = m_text.size();
    std::size_t stop = end;
    if (stop > m_position && m_text[stop - 1] == '\r')
        --stop;
    line.assign(m_text, m_position, stop - m_position);
    // Without a final line feed, end is the text size and the position lands one past it, which
    // the >= test above takes as the end.
    m_position = end + 1;
    return true;
}

const CIdfFileSource& CIdfFileSource::Instance()
{
    static const CIdfFileSource source;
    return source;
}

std::unique_ptr<CIdfTextLines> CIdfFileSource::Open(const CString& path) const
{
    if (path.IsEmpty())
        return nullptr;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return nullptr;
    try
    {
        const ULONGLONG length = file.GetLength();
        if (length > kMaxFileSize)
            return nullptr;
        std::string text(static_cast<std::size_t>(length), '\0');
        std::size_t done = 0;
        while (done < text.size())
        {
            // The cast to UINT loses nothing, because the size check above has limited the text to
            // 256 MB.
            const UINT read = file.Read(text.data() + done, static_cast<UINT>(text.size() - done));
            if (read == 0)
                break;
            done += read;
        }
        // Cuts off the zero bytes left when the file ended before its reported length.
        text.resize(done);
        return std::make_unique<CIdfTextLines>(std::move(text));
    }
    catch (CFileException* e)
    {
        e->Delete();
        return nullptr;
    }
}

std::unique_ptr<CIdfTextLines> CIdfMemorySource::Open(const CString& path) const
{
    const auto found = m_texts.find(path.str());
    if (found == m_texts.end())
        return nullptr;
    return std::make_unique<CIdfTextLines>(found->second);
}
