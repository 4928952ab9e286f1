#!/usr/bin/env python3
"""Checks a rendered WAV holds one steady tone: stereo, finite, not silent, and its fundamental
(over a stretch of seconds) within 1 % of the expected frequency.

usage: wav_tone.py FILE.wav EXPECTED_HZ FROM_S TO_S
Prints what it found; exits 1 with the reason when a check fails."""
import cmath
import math
import struct
import sys


def read_wav(path):
    """(rate, channels) of a PCM 16/24/32-bit or IEEE float 32/64-bit RIFF file."""
    with open(path, "rb") as f:
        data = f.read()
    if data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    fmt = None
    samples = None
    pos = 12
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            code, channels, rate = struct.unpack_from("<HHI", body, 0)
            bits = struct.unpack_from("<H", body, 14)[0]
            if code == 0xFFFE:  # WAVE_FORMAT_EXTENSIBLE: the real code leads the sub-format GUID
                code = struct.unpack_from("<H", body, 24)[0]
            fmt = (code, channels, rate, bits)
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        raise ValueError("no fmt or data chunk")
    code, channels, rate, bits = fmt
    width = bits // 8
    count = len(samples) // width
    if code == 3 and bits in (32, 64):
        values = struct.unpack("<%d%s" % (count, "f" if bits == 32 else "d"), samples[:count * width])
    elif code == 1 and bits in (16, 32):
        scale = float(1 << (bits - 1))
        values = [v / scale for v in struct.unpack("<%d%s" % (count, "h" if bits == 16 else "i"), samples[:count * width])]
    elif code == 1 and bits == 24:
        values = [int.from_bytes(samples[i:i + 3], "little", signed=True) / 8388608.0
                  for i in range(0, count * 3, 3)]
    else:
        raise ValueError("unsupported WAV format %d / %d bits" % (code, bits))
    return rate, [list(values[c::channels]) for c in range(channels)]


def fft(x, inverse=False):
    """In-place iterative radix-2 FFT of a list of complex numbers (length a power of two)."""
    n = len(x)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            x[i], x[j] = x[j], x[i]
    length = 2
    sign = 1.0 if inverse else -1.0
    while length <= n:
        step = cmath.exp(complex(0.0, sign * 2.0 * math.pi / length))
        half = length // 2
        twiddles = [step ** k for k in range(half)]
        for start in range(0, n, length):
            for k in range(half):
                a = x[start + k]
                b = x[start + k + half] * twiddles[k]
                x[start + k] = a + b
                x[start + k + half] = a - b
        length <<= 1
    return x


def fundamental(x, rate, lowest=50.0, highest=1500.0):
    """The shortest lag whose normalised autocorrelation comes within 10 % of the best (so a
    period's multiples do not win), refined by a parabola, as a frequency."""
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    n = 1
    while n < 2 * len(x):
        n <<= 1
    spectrum = fft([complex(v, 0.0) for v in x] + [0j] * (n - len(x)))
    power = fft([complex(abs(c) ** 2, 0.0) for c in spectrum], inverse=True)
    # Divide by the overlap so long lags are not penalised for having fewer products.
    r = [power[lag].real / (len(x) - lag) for lag in range(len(x) // 2)]
    if r[0] <= 0.0:
        return 0.0
    r = [v / r[0] for v in r]
    min_lag, max_lag = int(rate / highest), int(rate / lowest)
    best = max(r[min_lag:max_lag + 1])
    for lag in range(min_lag, max_lag + 1):
        a, b, c = r[lag - 1], r[lag], r[lag + 1]
        if b >= 0.9 * best and b >= a and b >= c:
            curvature = a - 2.0 * b + c
            offset = 0.5 * (a - c) / curvature if curvature != 0.0 else 0.0
            return rate / (lag + offset)
    return 0.0


def main():
    path, expected, start, end = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    rate, channels = read_wav(path)
    frames = len(channels[0]) if channels else 0
    failures = []
    if len(channels) != 2:
        failures.append("%d channels, not 2" % len(channels))
    if not all(math.isfinite(v) for c in channels for v in c):
        failures.append("non-finite samples")
    peak = max((abs(v) for c in channels for v in c if math.isfinite(v)), default=0.0)
    if peak < 1e-3:
        failures.append("silent (peak %.2g)" % peak)
    window = slice(int(start * rate), int(end * rate))
    mid = [0.5 * sum(frame) for frame in zip(*(c[window] for c in channels))]
    found = fundamental(mid, rate) if len(mid) > rate / 25 else 0.0
    if abs(found - expected) > 0.01 * expected:
        failures.append("fundamental %.2f Hz, expected %.2f Hz" % (found, expected))
    print("%s: %d channels, %d Hz, %.3f s, peak %.4f, fundamental %.2f Hz (expected %.2f)"
          % (path, len(channels), rate, frames / rate, peak, found, expected))
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
