/* zentrova-netcdf-peer WORK FILE: the libnetcdf peer of bench/compare. It
 * reads the same variables that zentrova-cli reads for the same work, through
 * Debian's libnetcdf, into doubles, and prints one sum so that nothing is
 * left unread:
 *   tic    scan_acquisition_time and total_intensity (what `info` of a GC/MS
 *          run reads: the scan times and the total ion current)
 *   chrom  ordinate_values (what `info` of a chromatogram reads)
 *   ions   every value of mass_values and intensity_values, a block of
 *          records at a time (what the ion table reads)
 *   xic    the same values, summed per scan (sliced by scan_index) over the
 *          mass window of m/z 91 (90.7 <= mass < 91.7), printed scan by scan
 *          as `zentrova-cli xic --mass 91` prints them
 * Exit status 0, or 1 with the library's message on standard error. */
#include <netcdf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fail(const char* what, int status) {
    fprintf(stderr, "zentrova-netcdf-peer: %s: %s\n", what, nc_strerror(status));
    return 1;
}

/* The whole of a variable: its length over all its dimensions. */
static int read_whole(int nc, const char* name, double* sum) {
    int var, ndims, dims[NC_MAX_VAR_DIMS], status;
    size_t count = 1;
    if ((status = nc_inq_varid(nc, name, &var)) != NC_NOERR ||
        (status = nc_inq_varndims(nc, var, &ndims)) != NC_NOERR ||
        (status = nc_inq_vardimid(nc, var, dims)) != NC_NOERR) {
        return fail(name, status);
    }
    for (int d = 0; d < ndims; ++d) {
        size_t length = 0;
        if ((status = nc_inq_dimlen(nc, dims[d], &length)) != NC_NOERR) {
            return fail(name, status);
        }
        count *= length;
    }
    double* values = malloc((count ? count : 1) * sizeof *values);
    if (!values) {
        return fail(name, NC_ENOMEM);
    }
    if ((status = nc_get_var_double(nc, var, values)) != NC_NOERR) {
        free(values);
        return fail(name, status);
    }
    for (size_t i = 0; i < count; ++i) {
        *sum += values[i];
    }
    free(values);
    return 0;
}

/* Two record variables of one dimension, a block of records at a time. */
static int read_points(int nc, double* sum) {
    int mass, intensity, dim, status;
    size_t points = 0;
    if ((status = nc_inq_varid(nc, "mass_values", &mass)) != NC_NOERR ||
        (status = nc_inq_varid(nc, "intensity_values", &intensity)) != NC_NOERR ||
        (status = nc_inq_vardimid(nc, mass, &dim)) != NC_NOERR ||
        (status = nc_inq_dimlen(nc, dim, &points)) != NC_NOERR) {
        return fail("mass_values, intensity_values", status);
    }
    enum { kBlock = 1 << 16 };
    static double masses[kBlock], intensities[kBlock];
    for (size_t first = 0; first < points; first += kBlock) {
        size_t start[1] = {first};
        size_t count[1] = {points - first < kBlock ? points - first : kBlock};
        if ((status = nc_get_vara_double(nc, mass, start, count, masses)) != NC_NOERR ||
            (status = nc_get_vara_double(nc, intensity, start, count, intensities)) != NC_NOERR) {
            return fail("mass_values, intensity_values", status);
        }
        for (size_t i = 0; i < count[0]; ++i) {
            *sum += masses[i] * 1e-9 + intensities[i];
        }
    }
    return 0;
}

/* The mass window of m/z 91 per scan: scan s from scan_index[s] up to the
 * next scan's index (the last scan to the end of the values). */
static int mass_window(int nc, double* sum) {
    int mass, intensity, index, dim, status;
    size_t points = 0, scans = 0;
    if ((status = nc_inq_varid(nc, "mass_values", &mass)) != NC_NOERR ||
        (status = nc_inq_varid(nc, "intensity_values", &intensity)) != NC_NOERR ||
        (status = nc_inq_varid(nc, "scan_index", &index)) != NC_NOERR ||
        (status = nc_inq_vardimid(nc, mass, &dim)) != NC_NOERR ||
        (status = nc_inq_dimlen(nc, dim, &points)) != NC_NOERR ||
        (status = nc_inq_vardimid(nc, index, &dim)) != NC_NOERR ||
        (status = nc_inq_dimlen(nc, dim, &scans)) != NC_NOERR) {
        return fail("mass_values, intensity_values, scan_index", status);
    }
    int* first = malloc((scans ? scans : 1) * sizeof *first);
    if (!first) {
        return fail("scan_index", NC_ENOMEM);
    }
    if ((status = nc_get_var_int(nc, index, first)) != NC_NOERR) {
        free(first);
        return fail("scan_index", status);
    }
    enum { kBlock = 1 << 16 };
    static double masses[kBlock], intensities[kBlock];
    size_t scan = 0;
    double inScan = 0.0;
    for (size_t at = 0; at < points; at += kBlock) {
        size_t start[1] = {at};
        size_t count[1] = {points - at < kBlock ? points - at : kBlock};
        if ((status = nc_get_vara_double(nc, mass, start, count, masses)) != NC_NOERR ||
            (status = nc_get_vara_double(nc, intensity, start, count, intensities)) != NC_NOERR) {
            free(first);
            return fail("mass_values, intensity_values", status);
        }
        for (size_t i = 0; i < count[0]; ++i) {
            while (scan + 1 < scans && at + i >= (size_t)first[scan + 1]) {
                printf("%zu %.0f\n", scan + 1, inScan);
                *sum += inScan;
                inScan = 0.0;
                ++scan;
            }
            const float m = (float)masses[i];
            if (m >= 90.7f && m < 91.7f) {
                inScan += intensities[i];
            }
        }
    }
    printf("%zu %.0f\n", scan + 1, inScan);
    *sum += inScan;
    free(first);
    return 0;
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: zentrova-netcdf-peer tic|chrom|ions|xic FILE\n");
        return 2;
    }
    int nc, status;
    if ((status = nc_open(argv[2], NC_NOWRITE, &nc)) != NC_NOERR) {
        return fail(argv[2], status);
    }
    double sum = 0.0;
    int failed;
    if (strcmp(argv[1], "tic") == 0) {
        failed = read_whole(nc, "scan_acquisition_time", &sum) ||
                 read_whole(nc, "total_intensity", &sum);
    } else if (strcmp(argv[1], "chrom") == 0) {
        failed = read_whole(nc, "ordinate_values", &sum);
    } else if (strcmp(argv[1], "ions") == 0) {
        failed = read_points(nc, &sum);
    } else if (strcmp(argv[1], "xic") == 0) {
        failed = mass_window(nc, &sum);
    } else {
        fprintf(stderr, "zentrova-netcdf-peer: unknown work %s\n", argv[1]);
        failed = 2;
    }
    nc_close(nc);
    if (!failed) {
        printf("%.17g\n", sum);
    }
    return failed;
}
