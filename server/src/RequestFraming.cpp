/*
 * Finds the blank line that ends the headers, then looks up the few headers that decide how much
 * body to wait for. False means that more bytes are needed; true also covers input that is
 * malformed or too large, so that the HTTP reader deals with it. Nothing is kept between calls:
 * each one scans the received bytes from the start.
 */
#include "RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace crow::server {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of header `name` in the header block (without the request line), spaces trimmed.
std::optional<std::string_view> Header(std::string_view headers, std::string_view name) {
    while (!headers.empty()) {
        // A last line without a line feed gives npos, so both this and the step past the line feed
        // are clamped to the size.
        const std::size_t end = std::min(headers.find('\n'), headers.size());
        std::string_view line = headers.substr(0, end);
        headers.remove_prefix(std::min(end + 1, headers.size()));
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || !EqualsIgnoringCase(line.substr(0, colon), name)) {
            continue;
        }
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
            value.remove_suffix(1);
        }
        return value;
    }
    return std::nullopt;
}

}  // namespace

bool RequestFraming::IsComplete(std::string_view received, std::size_t maxBody) {
    // The header block ends at the first empty line; bare line feeds are accepted too.
    std::size_t headerEnd = std::string_view::npos;
    std::size_t bodyStart = 0;
    if (const std::size_t crlf = received.find("\r\n\r\n"); crlf != std::string_view::npos) {
        headerEnd = crlf;
        bodyStart = crlf + 4;
    }
    // The earlier of the two endings wins, so a blank line inside the body is not taken for the
    // end of the headers.
    if (const std::size_t lf = received.find("\n\n");
        lf != std::string_view::npos && lf < headerEnd) {
        headerEnd = lf;
        bodyStart = lf + 2;
    }
    if (headerEnd == std::string_view::npos) {
        return received.size() >= kMaxHeaderBytes;
    }
    const std::size_t firstLineEnd = received.find('\n');
    // The slice includes the byte at headerEnd: for "Host: a" before CRLF CRLF it is "Host: a\r",
    // and Header trims the "\r". Without headers, the first line feed is not before headerEnd and
    // the block is empty.
    const std::string_view headers =
        firstLineEnd < headerEnd ? received.substr(firstLineEnd + 1, headerEnd - firstLineEnd)
                                 : std::string_view();
    if (Header(headers, "Transfer-Encoding") || Header(headers, "Expect")) {
        return true;
    }
    const std::optional<std::string_view> length = Header(headers, "Content-Length");
    if (!length) {
        return true;
    }
    std::size_t bodyBytes = 0;
    const auto [end, problem] =
        std::from_chars(length->data(), length->data() + length->size(), bodyBytes);
    // The end check rejects trailing text such as "12abc", which from_chars alone would read as
    // 12.
    if (problem != std::errc() || end != length->data() + length->size() || bodyBytes > maxBody ||
        bodyBytes > kMaxBufferedBody) {
        return true;
    }
    // bodyStart never exceeds the received size, so the subtraction cannot wrap; bytes beyond the
    // body do not matter.
    return received.size() - bodyStart >= bodyBytes;
}

}  // namespace crow::server
