/*
 * Reduces an image to k colours by weighted k-means over its distinct colours. k_means() turns
 * colour counts into points, seeds the clusters and calls iterate() until the rounded centres
 * stand still or the iterations run out. match() may then replace centres with real member
 * colours. Point::cluster is a position in the cluster vector, so that vector must not be
 * reordered between these steps.
 */
#include "utils/quantize/quantize.hpp"

#include <cmath>
#include <limits>

namespace orvanth::utils::quantize {

namespace detail::k_means {

// Sums and weights are 64-bit: one colour can cover more pixels than 32-bit sums allow.
struct Point
{
    int red;
    int green;
    int blue;
    qint64 count;
    // Holds the best distance within one assign() pass. iterate() resets it, since a value
    // measured against old centres could beat all the moved ones.
    quint32 min_distance = std::numeric_limits<quint32>::max();
    int cluster = -1;

    quint32 distance(int r, int g, int b) const
    {
        int dr = red - r;
        int dg = green - g;
        int db = blue - b;
        // At most 3 * 255 * 255 = 195075, so neither int nor quint32 overflows.
        return quint32(dr * dr + dg * dg + db * db);
    }
};

struct Cluster
{
    int red;
    int green;
    int blue;
    quint64 weight = 0;
    qint64 red_sum = 0;
    qint64 green_sum = 0;
    qint64 blue_sum = 0;
    quint64 best_score = 0;

    void clear()
    {
        weight = 0;
        red_sum = green_sum = blue_sum = 0;
        best_score = 0;
    }

    QRgb rgb() const { return qRgb(red, green, blue); }
};

namespace {

// Rounds halves up: red 10 seen 3 times and red 20 seen once give 50 / 4 = 12.5, so 13.
int rounded_mean(qint64 sum, quint64 weight)
{
    return int(std::llround(double(sum) / double(weight)));
}

void assign(std::vector<Point>& points, const std::vector<Cluster>& clusters)
{
    for ( int c = 0; c < int(clusters.size()); c++ )
    {
        const Cluster& cluster = clusters[c];
        for ( Point& point : points )
        {
            quint32 distance = point.distance(cluster.red, cluster.green, cluster.blue);
            // The strict test leaves a tie with the lower cluster index.
            if ( distance < point.min_distance )
            {
                point.min_distance = distance;
                point.cluster = c;
            }
        }
    }
}

/// One assignment, accumulation and update: answers whether any centre moved.
bool iterate(std::vector<Point>& points, std::vector<Cluster>& clusters)
{
    assign(points, clusters);

    for ( Point& point : points )
    {
        Cluster& cluster = clusters[point.cluster];
        cluster.weight += point.count;
        cluster.red_sum += point.count * point.red;
        cluster.green_sum += point.count * point.green;
        cluster.blue_sum += point.count * point.blue;
        point.min_distance = std::numeric_limits<quint32>::max();
    }

    bool changed = false;
    for ( Cluster& cluster : clusters )
    {
        // An empty cluster keeps its centre, which also avoids a division by zero.
        if ( cluster.weight == 0 )
            continue;
        QRgb before = cluster.rgb();
        cluster.red = rounded_mean(cluster.red_sum, cluster.weight);
        cluster.green = rounded_mean(cluster.green_sum, cluster.weight);
        cluster.blue = rounded_mean(cluster.blue_sum, cluster.weight);
        cluster.clear();
        if ( cluster.rgb() != before )
            changed = true;
    }
    return changed;
}

// Uses the assignment made before the last centre update, but measures Closest against the updated
// centres.
void match(std::vector<Point>& points, std::vector<Cluster>& clusters, KMeansMatch mode)
{
    // With no iteration run the points have no cluster yet.
    if ( !points.empty() && points.front().cluster < 0 )
        assign(points, clusters);

    for ( Cluster& cluster : clusters )
        cluster.clear();

    std::vector<QRgb> chosen(clusters.size());
    std::vector<bool> has_choice(clusters.size(), false);
    for ( const Point& point : points )
    {
        Cluster& cluster = clusters[point.cluster];
        // Inverting the distance makes nearer colours score higher: 0 gives 4294967295 and the
        // largest, 195075, gives 4294772220. Scores stay above zero, so a cluster's first member
        // beats the cleared best_score.
        quint64 score = mode == MostFrequent
            ? quint64(point.count)
            : quint64(quint32(~point.distance(cluster.red, cluster.green, cluster.blue)));
        if ( score > cluster.best_score )
        {
            cluster.best_score = score;
            chosen[point.cluster] = qRgb(point.red, point.green, point.blue);
            has_choice[point.cluster] = true;
        }
    }

    // A cluster left without members keeps its centre.
    for ( int c = 0; c < int(clusters.size()); c++ )
    {
        // Without this test an empty cluster would turn black from its zero-initialised choice.
        if ( !has_choice[c] )
            continue;
        clusters[c].red = qRed(chosen[c]);
        clusters[c].green = qGreen(chosen[c]);
        clusters[c].blue = qBlue(chosen[c]);
    }
}

} // namespace

} // namespace detail::k_means

Palette k_means(const QImage& image, int k, int iterations, KMeansMatch match)
{
    using namespace detail::k_means;

    if ( k < 1 )
        return {};

    ColorFrequencies frequencies = color_frequencies(image);
    // All distinct colours fit, so none needs clustering. An image with no visible colour also
    // ends here, which keeps points non-empty below.
    if ( k >= int(frequencies.size()) )
        return detail::color_frequencies_to_palette(frequencies, k);

    std::vector<Point> points;
    points.reserve(frequencies.size());
    for ( const ColorFrequency& f : frequencies )
        points.push_back(Point{qRed(f.first), qGreen(f.first), qBlue(f.first), f.second});

    // Seeds: the most frequent colour, then colours from the end of the list backwards.
    int most_frequent = 0;
    for ( int i = 1; i < int(points.size()); i++ )
        if ( points[i].count > points[most_frequent].count )
            most_frequent = i;

    std::vector<Cluster> clusters;
    clusters.reserve(k);
    auto add_cluster = [&clusters](const Point& p) { clusters.push_back(Cluster{p.red, p.green, p.blue}); };
    add_cluster(points[most_frequent]);
    // The colours are distinct and there are more than k of them, so this yields exactly k
    // different seeds.
    for ( int i = int(points.size()) - 1; i >= 0 && int(clusters.size()) < k; i-- )
        if ( i != most_frequent )
            add_cluster(points[i]);

    for ( int i = 0; i < iterations; i++ )
        if ( !iterate(points, clusters) )
            break;

    // Centroid keeps the means. The qualified name is needed because the parameter match hides the
    // function.
    if ( match == MostFrequent || match == Closest )
        detail::k_means::match(points, clusters, match);

    Palette palette;
    palette.reserve(clusters.size());
    for ( const Cluster& cluster : clusters )
        palette.push_back(cluster.rgb());
    return palette;
}

} // namespace orvanth::utils::quantize
