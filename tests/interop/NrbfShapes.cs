// Writes one stream that uses the format's less common shapes, so the reader is tested
// against what a real formatter does with them: object and string arrays with null runs,
// boxed primitives, every primitive type, system classes, multi-dimensional, jagged and
// offset arrays, shared strings and references back to objects already written.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public struct Pair {
  public int a;
  public string s;
}

[Serializable]
public class Node {
  public string name;
  public Node next;
  public Pair pair;
}

[Serializable]
public class Shapes {
  public bool b = true;
  public byte by = 200;
  public char ch = '\uD55C';
  public decimal dec = 12.50m;
  public double d = -2.25;
  public short sh = -2;
  public int i = -123456;
  public long l = long.MinValue;
  public sbyte sb = -1;
  public float f = 3.5f;
  public TimeSpan ts = TimeSpan.FromSeconds(1.5);
  public DateTime tl = new DateTime(2024, 5, 6, 7, 8, 9, DateTimeKind.Local);
  public ushort us = 65535;
  public uint ui = 4000000000;
  public ulong ul = ulong.MaxValue;
  public string text = "shared";
  public string again;
  public object boxed = 42;
  public object boxedText;
  public object[] objects = new object[300];
  public string[] strings = new string[] { "x", null, null, "shared", null };
  public int[,] grid = new int[2, 3] { { 1, 2, 3 }, { 4, 5, 6 } };
  public int[][] jagged = new int[][] { new int[] { 7 }, null, new int[] { 8, 9 } };
  public Array offset = Array.CreateInstance(typeof(int), new int[] { 3 }, new int[] { 1 });
  public List<int> list = new List<int> { 5, 6 };
  public Guid guid = new Guid("00112233-4455-6677-8899-aabbccddeeff");
  public Node first;
  public Pair[] pairs = new Pair[2];
  public Node[] nodes = new Node[258];
}

public static class NrbfShapes {
  public static int Main(string[] args) {
    var s = new Shapes();
    s.again = s.text;
    s.boxedText = s.text;
    s.objects[0] = 1.5;
    s.objects[1] = s.text;
    s.objects[299] = "z";
    s.offset.SetValue(11, 1);
    s.offset.SetValue(33, 3);
    s.first = new Node { name = "first", pair = new Pair { a = 1, s = "p" } };
    s.first.next = new Node { name = "second", next = s.first };
    s.pairs[1] = new Pair { a = 2, s = s.text };
    s.nodes[0] = s.first;
    s.nodes[257] = s.first.next;
    using (var fs = File.Create(args[0])) new BinaryFormatter().Serialize(fs, s);
    return 0;
  }
}
