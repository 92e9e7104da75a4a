// What a POP3 server sends: lines, status replies, STAT and LIST listings.
#include "clock/net/logic/Pop3Protocol.h"
#include "fuzz/FuzzSupport.h"

using namespace vremix::net;

// Each returned line adds its length plus one to lineBytes for the newline that ended it, so the
// total can never pass the input size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Fed in uneven pieces, as the socket hands them over.
    Pop3LineReader reader;
    Pop3Listing listing;
    qsizetype fed = 0;
    qsizetype piece = 1;
    qsizetype lineBytes = 0;
    while (fed < bytes.size()) {
        reader.append(QByteArrayView(bytes).sliced(fed, qMin(piece, bytes.size() - fed)));
        fed += piece;
        // Piece sizes run 1, 4, 13, 6, 2, 7, … and cycle through every length from 1 to 17 before
        // repeating. The last piece may pass the end, which only ends the loop.
        piece = piece * 3 % 17 + 1;
        while (std::optional<QByteArray> line = reader.nextLine()) {
            FUZZ_CHECK(line->size() <= Pop3LineReader::kMaxLine);
            FUZZ_CHECK(!line->contains('\n'));
            lineBytes += line->size() + 1;
            if (const std::optional<Pop3Status> status = parsePop3Status(*line)) {
                FUZZ_CHECK(status->ok == line->startsWith("+OK"));
                if (const auto stat = parsePop3Stat(status->text.toLatin1()))
                    FUZZ_CHECK(stat->first >= 0 && stat->second >= 0);
            }
            // add returns true once a listing is complete; its sum is then checked and the listing
            // cleared, so the next listing starts empty.
            if (listing.add(*line)) {
                if (const std::optional<qint64> sum = sumPop3Listing(listing.lines()))
                    FUZZ_CHECK(*sum >= 0);
                listing.clear();
            }
        }
    }
    FUZZ_CHECK(lineBytes <= bytes.size());
    // Whatever unfinished listing remains is only run through the STLS check, with no assertion on
    // the result.
    pop3OffersStls(listing.lines());
    return 0;
}
