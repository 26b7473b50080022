/*
 * Carries out single https transfers with libcurl for the update check. ConnectOnly and Get both
 * start with Prepare, which resets the handle and sets the shared options, then add their own and
 * run the transfer in the calling thread. Body and header bytes arrive through AppendBody and
 * AppendHeader, which write straight into the caller's Response, while Notify reports progress to
 * the owner. The path of the trusted certificates is process-wide and is copied when a session is
 * made.
 */
#include "CHTMLUpdCheckSession.h"

#include "CHTMLUpdCheck.h"

#include <curl/curl.h>

#include <mutex>
#include <stdexcept>

namespace {

// Status codes of the session's callback, numbered as the owner's hook expects them.
constexpr uint32_t StatusSendingRequest = 30;
constexpr uint32_t StatusResponseReceived = 41;

std::mutex g_caMutex;
QByteArray g_caFile;

QByteArray TrustedCaFile()
{
    std::lock_guard lock(g_caMutex);
    return g_caFile;
}

void InitialiseCurlOnce()
{
    static std::once_flag once;
    // Guarded by call_once because sessions may be made on several threads, while curl's global
    // set-up should happen once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct BodySink {
    QByteArray* body;
    qsizetype limit;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<BodySink*>(user);
    const size_t bytes = size * count;
    // With a limit of 10 and 8 bytes held, a chunk of 2 fits and one of 3 is refused whole. Get
    // then reports TransferFailed.
    if (sink->body->size() + static_cast<qsizetype>(bytes) > sink->limit)
        return 0;  // ends the transfer as a write error
    sink->body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// Keeps only the header lines of the last response: a proxy's answer to the tunnel
// request comes first and starts with its own status line.
size_t AppendHeader(char* data, size_t size, size_t count, void* user)
{
    auto* headers = static_cast<QByteArray*>(user);
    const size_t bytes = size * count;
    const QByteArray line(data, static_cast<qsizetype>(bytes));
    if (line.startsWith("HTTP/"))
        headers->clear();
    headers->append(line);
    return bytes;
}

// Failures from before a request could be sent. A timeout is not among them, so it counts as
// TransferFailed even while connecting.
bool IsConnectFailure(CURLcode code)
{
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY
        || code == CURLE_COULDNT_CONNECT || code == CURLE_SSL_CONNECT_ERROR
        || code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_UNSUPPORTED_PROTOCOL
        || code == CURLE_URL_MALFORMAT;
}

}  // namespace

struct CHTMLUpdCheckSession::Handle {
    struct CurlDeleter {
        void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    };
    struct ListDeleter {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };
    std::unique_ptr<CURL, CurlDeleter> curl;
    // curl keeps a pointer to this list instead of copying it, so it has to live through the
    // transfers.
    std::unique_ptr<curl_slist, ListDeleter> requestHeaders;
    QByteArray url;
    QByteArray caFile;
};

CHTMLUpdCheckSession::CHTMLUpdCheckSession(CHTMLUpdCheck* owner, const QString& agentName,
                                           int timeoutMs)
    : m_pOwner(owner), m_agent(agentName.toUtf8()), m_timeoutMs(timeoutMs),
      m_handle(std::make_unique<Handle>())
{
    InitialiseCurlOnce();
    m_handle->curl.reset(curl_easy_init());
    // Throwing here leaks nothing, since m_handle is already built and releases what it holds.
    if (!m_handle->curl)
        throw std::runtime_error("no transfer handle");
    curl_slist* headers = curl_slist_append(nullptr, "Accept: text/*");
    if (!headers)
        throw std::bad_alloc();
    m_handle->requestHeaders.reset(headers);
    // A later SetTrustedCaFile does not reach a session that already exists.
    m_handle->caFile = TrustedCaFile();
}

CHTMLUpdCheckSession::~CHTMLUpdCheckSession() = default;

void CHTMLUpdCheckSession::SetTrustedCaFile(const QString& pemPath)
{
    std::lock_guard lock(g_caMutex);
    g_caFile = pemPath.toLocal8Bit();
}

void CHTMLUpdCheckSession::Prepare(const QString& address)
{
    CURL* curl = m_handle->curl.get();
    // Clears options left by the previous transfer, such as CONNECT_ONLY or pointers to an old
    // sink, but keeps open connections for reuse. Callers must therefore set their own options
    // after Prepare.
    curl_easy_reset(curl);
    m_handle->url = address.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, m_handle->url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    // Redirects come back to the caller, which checks the target address before asking for it.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_timeoutMs));
    // This limit covers the whole transfer, connecting included.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    if (!m_handle->caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_handle->caFile.constData());
}

bool CHTMLUpdCheckSession::ConnectOnly(const QString& address)
{
    Prepare(address);
    // Stops after the connection and TLS handshake, so certificate problems show up here without a
    // request being sent.
    curl_easy_setopt(m_handle->curl.get(), CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(m_handle->curl.get()) == CURLE_OK;
}

CHTMLUpdCheckSession::EOutcome CHTMLUpdCheckSession::Get(const QString& address,
                                                         qsizetype maxBodyBytes,
                                                         Response& response)
{
    // The caller passes the same object again after a redirect; without this the new body would be
    // appended to the old one.
    response = Response();
    Prepare(address);
    CURL* curl = m_handle->curl.get();
    BodySink sink{&response.body, maxBodyBytes};
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, m_agent.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, m_handle->requestHeaders.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &AppendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response.headers);
    Notify(StatusSendingRequest, m_handle->url);
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK)
        return IsConnectFailure(code) ? EOutcome::OpenFailed : EOutcome::TransferFailed;
    // An HTTP error such as 404 is still Done; the caller judges the status.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    Notify(StatusResponseReceived, QByteArray::number(response.body.size()));
    return EOutcome::Done;
}

void CHTMLUpdCheckSession::Notify(uint32_t status, const QByteArray& info)
{
    // The pointer is valid for the duration of the call only, as info may be a temporary.
    if (m_pOwner)
        m_pOwner->OnStatusCallback(Context, status, info.constData(),
                                   static_cast<uint32_t>(info.size()));
}
