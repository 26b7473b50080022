#!/usr/bin/env python3
"""Draws the status bitmaps of the thumbnail cells into Tavora4/res/ (2-ID.png, RGB, the
mask colour RGB(0, 128, 128) where nothing is drawn): bookmark 195, off-line 711, read-only
corner 201, also-original 727, identical 728, rotation 13005, dark star 6379, light star
13012. Run from the repository root; only the standard library is needed."""
import math
import os
import struct
import sys
import zlib

T=(0,128,128)
def png(path,w,h,px):
    raw=b''.join(b'\x00'+bytes(c for x in range(w) for c in px(x,y)) for y in range(h))
    def chunk(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d)&0xffffffff)
    open(path,'wb').write(b'\x89PNG\r\n\x1a\n'+chunk(b'IHDR',struct.pack('>IIBBBBB',w,h,8,2,0,0,0))+chunk(b'IDAT',zlib.compress(raw,9))+chunk(b'IEND',b''))
def inpoly(x,y,pts):
    c=False; n=len(pts)
    for i in range(n):
        x1,y1=pts[i]; x2,y2=pts[(i+1)%n]
        if (y1>y)!=(y2>y) and x < (x2-x1)*(y-y1)/(y2-y1)+x1: c=not c
    return c
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("Tavora4", "res")
# bookmark ribbon 10x16: a red band, darker at its sides, with a notch at the bottom
def ribbon(x,y):
    if y >= 12 and abs(x-4.5) < y-11: return T
    return (120,0,0) if x in (0,9) else (200,30,30)
png(os.path.join(out,'2-195.png'),10,16,ribbon)
# off-line mark 16x16: grey disc with a white bar
def offline(x,y):
    d=math.hypot(x-7.5,y-7.5)
    if d>7.5: return T
    if d>6.5: return (64,64,64)
    return (255,255,255) if 6<=y<=9 and 3<=x<=12 else (128,128,128)
png(os.path.join(out,'2-711.png'),16,16,offline)
# read-only corner 16x16: a triangle in the top-left corner
def corner(x,y):
    if x+y>15: return T
    return (150,40,0) if x+y==15 or x==0 or y==0 else (240,140,40)
png(os.path.join(out,'2-201.png'),16,16,corner)
# badges 16x16: blue with a white ring (also original), green with "=" (identical)
def orig(x,y):
    d=math.hypot(x-7.5,y-7.5)
    if d>7.5: return T
    return (255,255,255) if 2.5<d<4.5 else (30,60,200)
png(os.path.join(out,'2-727.png'),16,16,orig)
def ident(x,y):
    d=math.hypot(x-7.5,y-7.5)
    if d>7.5: return T
    return (255,255,255) if (y in (5,6,9,10)) and 3<=x<=12 else (20,150,40)
png(os.path.join(out,'2-728.png'),16,16,ident)
# rotation mark 16x16: an open ring with an arrow head
def rot(x,y):
    d=math.hypot(x-7.5,y-7.5)
    if 4.5<d<7 and not (x>8 and y<7 and x-8>7-y-1): return (20,40,140)
    if inpoly(x+.5,y+.5,[(9,0),(15,4),(9,8)]): return (20,40,140)
    return T
png(os.path.join(out,'2-13005.png'),16,16,rot)
star=[]
for i in range(10):
    a=-math.pi/2+i*math.pi/5; r=6.5 if i%2==0 else 2.8
    star.append((6.5+r*math.cos(a),6.5+r*math.sin(a)))
def mkstar(fill,edge):
    def f(x,y):
        if not inpoly(x+.5,y+.5,star): return T
        inner=all(inpoly(x+.5+dx,y+.5+dy,star) for dx,dy in ((1,0),(-1,0),(0,1),(0,-1)))
        return fill if inner else edge
    return f
png(os.path.join(out,'2-6379.png'),13,13,mkstar((40,40,40),(0,0,0)))
png(os.path.join(out,'2-13012.png'),13,13,mkstar((255,250,200),(230,200,60)))
